# Included by the checks that run a demo script through `gamehost --script` with snapshots on (cmake -P, with GAMEHOST,
# SCRIPT and OUT given). check_script_run(FRAMES n EVENTS text... PICTURES file...) runs the script for n frames into
# ${OUT}, fails unless it exits 0, prints every event text and writes every picture into ${OUT}/snapshots, and leaves
# what the run printed (stdout and stderr) in SCRIPT_RUN_OUTPUT for further checks.
function(check_script_run)
  cmake_parse_arguments(RUN "" "FRAMES" "EVENTS;PICTURES" ${ARGN})
  file(REMOVE_RECURSE "${OUT}")
  execute_process(COMMAND "${GAMEHOST}" --script "${SCRIPT}" --frames ${RUN_FRAMES} --data-dir "${OUT}/data"
                          --snapshot-every 60 --snapshot-dir "${OUT}/snapshots"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gamehost exited with ${result}:\n${output}\n${errors}")
  endif()
  foreach(event IN LISTS RUN_EVENTS)
    string(FIND "${output}" "${event}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "no '${event}' in the output:\n${output}\n${errors}")
    endif()
  endforeach()
  foreach(picture IN LISTS RUN_PICTURES)
    if(NOT EXISTS "${OUT}/snapshots/${picture}")
      message(FATAL_ERROR "no snapshot ${picture} in ${OUT}/snapshots")
    endif()
  endforeach()
  set(SCRIPT_RUN_OUTPUT "${output}\n${errors}" PARENT_SCOPE)
endfunction()
