# Runs gamehost on the two-room demo with snapshots on: the script must pass, print the room switch, the
# coin's landing and collection, the trap, the NPCs, the cage and the guardian, and write the pictures.
include("${CHECKS}")
check_script_run(FRAMES 700
  EVENTS "battle\tcamera rig\tGameCameraRoot\tMainCamera" "rooms\troom1 on\ttrue" "coin\tlanded"
         "coin\tcollected by the master" "trap\tsprung on the master" "npc\tsage: the master is in the zone"
         "npc\twalker went through the door" "door\tup: the master enters room 2"
         "rooms\tswitched:\troom1 on\tfalse\troom2 on\ttrue" "cage\topened\tdoor obstacle shown\tfalse"
         "guardian\thit\tmonster_walker"
  PICTURES frame_000060.png frame_000180.png frame_000300.png frame_000420.png frame_000600.png)
string(FIND "${SCRIPT_RUN_OUTPUT}" "no water-wave effect" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the water-wave hand-off did not say the effect is missing:\n${SCRIPT_RUN_OUTPUT}")
endif()
