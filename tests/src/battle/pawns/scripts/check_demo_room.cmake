# Runs gamehost on the demo room script with snapshots on: the script must pass, print the move events of
# the monsters and the pet, and the pictures of the paths must be written.
include("${CHECKS}")
check_script_run(FRAMES 400
  EVENTS "walker\tonMove\t0.5" "walker\tonMoveEnd\ttrue" "hopper\tonBornOver" "hopper\tonMove\t" "pet\tonMoveEnd"
         "master\tspawned"
  PICTURES frame_000060.png frame_000120.png frame_000180.png frame_000240.png frame_000300.png)
