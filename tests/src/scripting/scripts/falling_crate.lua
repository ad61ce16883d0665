-- Drops a crate at 2 units a second and checks where it is after half a second of frames.
local Damage = require("Battle.Damage")
assert(Damage.Apply(10, 3) == 7, "damage")

local crate = SceneObject.New("crate")
crate.transform.position = Vector3(0, 10, 0)
local fixedSteps = 0
-- Its own frames: the runner's set-up steps frames of its own before the script starts.
local frames = 0

function FixedUpdate(step)
  fixedSteps = fixedSteps + 1
end

function Update(dt)
  frames = frames + 1
  crate.transform:Translate(Vector3.down * 2 * dt, true)
  if frames == 25 then
    local y = crate.transform.position.y
    assert(math.abs(y - 9) < 1e-4, "crate at " .. y)
    assert(fixedSteps == 25, "fixed steps " .. fixedSteps)
    Engine.Quit()
  end
end
