# Runs gamehost on the demo room script with snapshots on: the script must pass, print the move events of
# the monsters and the pet, and the pictures of the paths must be written.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GAMEHOST}" --script "${SCRIPT}" --frames 400 --data-dir "${OUT}/data"
                        --snapshot-every 60 --snapshot-dir "${OUT}/snapshots"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gamehost exited with ${result}:\n${output}\n${errors}")
endif()
foreach(event "walker\tonMove\t0.5" "walker\tonMoveEnd\ttrue" "hopper\tonBornOver" "hopper\tonMove\t" "pet\tonMoveEnd"
              "master\tspawned")
  string(FIND "${output}" "${event}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no '${event}' in the output:\n${output}")
  endif()
endforeach()
foreach(frame 000060 000120 000180 000240 000300)
  if(NOT EXISTS "${OUT}/snapshots/frame_${frame}.png")
    message(FATAL_ERROR "no snapshot frame_${frame}.png in ${OUT}/snapshots")
  endif()
endforeach()
