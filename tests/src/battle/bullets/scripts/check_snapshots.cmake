# Runs gamehost on a script with snapshots on and checks that the pictures were written.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GAMEHOST}" --script "${SCRIPT}" --frames 120 --snapshot-every 30 --snapshot-dir "${OUT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gamehost exited with ${result}")
endif()
foreach(frame 000030 000060 000090)
  if(NOT EXISTS "${OUT}/frame_${frame}.png")
    message(FATAL_ERROR "no snapshot frame_${frame}.png in ${OUT}")
  endif()
endforeach()
