# Runs gamehost on the HUD room script with snapshots on: the script must pass (it checks that every bar stands
# over its pawn), print its hits and bubble, and write the pictures from above and of the screen.
include("${CHECKS}")
set(pictures "")
foreach(frame 000060 000120 000180 000240)
  list(APPEND pictures frame_${frame}.png frame_${frame}_screen.png)
endforeach()
check_script_run(FRAMES 400
  EVENTS "bubble\tshown over the master" "hit\twalker\t88" "hit\thopper\t88" "bar\tmaster\t" "bar\twalker\t"
  PICTURES ${pictures})
