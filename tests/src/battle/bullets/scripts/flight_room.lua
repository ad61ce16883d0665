-- A small room with walls, water and pawns, and a few flights to watch in the snapshots: a bouncing
-- straight bullet, a homing one, a laser and an arc.
local function box(name, position, size, layer)
  local object = SceneObject.New(name)
  object.layer = layer
  object.transform.position = position
  object:AddComponent("BoxCollider").size = size
  return object
end

local function pawn(id, position, kind)
  local object = SceneObject.New("pawn" .. id)
  object.layer = Layer.Monster
  object.transform.position = position
  local body = object:AddComponent("SphereCollider")
  body.radius = 0.6
  body.isTrigger = true
  local script = object:AddComponent("PawnScript")
  script.PawnID = id
  script.PawnType = kind or "Monster"
  script:Init(0.6)
  return object
end

box("north", Vector3(0, 1, 10), Vector3(20, 2, 1), Layer.TileWall)
box("south", Vector3(0, 1, -10), Vector3(20, 2, 1), Layer.TileWall)
box("east", Vector3(10, 1, 0), Vector3(1, 2, 20), Layer.TileWall)
box("west", Vector3(-10, 1, 0), Vector3(1, 2, 20), Layer.TileWall)
box("pond", Vector3(-5, 0, 5), Vector3(4, 1, 3), Layer.TileWater)
local target = pawn(7, Vector3(4, 1, 6))
pawn(8, Vector3(-4, 1, -3), "Destruction")

local hits = 0
local function fire(name, position, param)
  local object = SceneObject.New(name)
  object.layer = Layer.Bullet
  object.transform.position = position
  local bullet = object:AddComponent("BulletScript")
  bullet.onHit:AddListener(function(info) hits = hits + 1 end)
  return bullet, param
end

local walls = 1 << Layer.TileWall
local monsters = 1 << Layer.Monster
local straight = fire("straight", Vector3(0, 1, -8), nil)
straight:Init({ ID = 1, FlyType = 1, Speed = 12, Direction = Vector3(1, 0, 1.3), MaxDistance = 60,
                TargetLayerMask = walls | monsters, BounceCount = 3 })
local homing = fire("homing", Vector3(-6, 1, -8), nil)
homing:SetTrackTarget(target)
homing:Init({ ID = 2, FlyType = 8, Speed = 6, Direction = Vector3(0, 0, 1), FlyParam1 = 120, FlyParam2 = 1,
              MaxDistance = 40, TargetLayerMask = walls | monsters })
local laser = fire("laser", Vector3(8, 1, -8), nil)
laser:Init({ ID = 3, FlyType = 5, Direction = Vector3(-1, 0, 1), MaxDistance = 30, TargetLayerMask = monsters })
local arc = fire("arc", Vector3(-8, 0, 8), nil)
arc:Init({ ID = 4, FlyType = 2, Speed = 6, TargetPosition = Vector3(2, 0, -2), MaxDistance = 20,
           TargetLayerMask = monsters })

-- Its own frames: the runner's set-up steps frames of its own before the script starts.
local frames = 0
function Update(dt)
  frames = frames + 1
  if frames == 90 then
    assert(hits > 0, "the flights hit something")
    Engine.Quit()
  end
end
