# Runs gamehost on the two-room demo with snapshots on: the script must pass, print the room switch, the
# coin's landing and collection, the trap, the NPCs, the cage and the guardian, and write the pictures.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GAMEHOST}" --script "${SCRIPT}" --frames 700 --data-dir "${OUT}/data"
                        --snapshot-every 60 --snapshot-dir "${OUT}/snapshots"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gamehost exited with ${result}:\n${output}\n${errors}")
endif()
foreach(event "battle\tcamera rig\tGameCameraRoot\tMainCamera" "rooms\troom1 on\ttrue" "coin\tlanded"
              "coin\tcollected by the master" "trap\tsprung on the master" "npc\tsage: the master is in the zone"
              "npc\twalker went through the door" "door\tup: the master enters room 2"
              "rooms\tswitched:\troom1 on\tfalse\troom2 on\ttrue" "cage\topened\tdoor obstacle shown\tfalse"
              "guardian\thit\tmonster_walker")
  string(FIND "${output}" "${event}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no '${event}' in the output:\n${output}\n${errors}")
  endif()
endforeach()
string(FIND "${output}${errors}" "no water-wave effect" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the water-wave hand-off did not say the effect is missing:\n${output}\n${errors}")
endif()
foreach(frame 000060 000180 000300 000420 000600)
  if(NOT EXISTS "${OUT}/snapshots/frame_${frame}.png")
    message(FATAL_ERROR "no snapshot frame_${frame}.png in ${OUT}/snapshots")
  endif()
endforeach()
