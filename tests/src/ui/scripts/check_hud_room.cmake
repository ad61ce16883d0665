# Runs gamehost on the HUD room script with snapshots on: the script must pass (it checks that every bar stands
# over its pawn), print its hits and bubble, and write the pictures from above and of the screen.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GAMEHOST}" --script "${SCRIPT}" --frames 400 --data-dir "${OUT}/data"
                        --snapshot-every 60 --snapshot-dir "${OUT}/snapshots"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gamehost exited with ${result}:\n${output}\n${errors}")
endif()
foreach(event "bubble\tshown over the master" "hit\twalker\t88" "hit\thopper\t88" "bar\tmaster\t" "bar\twalker\t")
  string(FIND "${output}" "${event}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no '${event}' in the output:\n${output}")
  endif()
endforeach()
foreach(frame 000060 000120 000180 000240)
  foreach(kind "" "_screen")
    if(NOT EXISTS "${OUT}/snapshots/frame_${frame}${kind}.png")
      message(FATAL_ERROR "no snapshot frame_${frame}${kind}.png in ${OUT}/snapshots")
    endif()
  endforeach()
endforeach()
