-- The demo room from the bundles: the master steered by a scripted joystick, the pet following him, a
-- walker on the nav mesh and a hopper thrown in that bounces about. Every move event is printed; the
-- snapshots show the paths.
local manager = AssetBundleManager.Instance
local prefabs = { "battle/prefabs/master.prefab", "battle/prefabs/pet.prefab",
                  "battle/prefabs/monster_walker.prefab", "battle/prefabs/monster_hopper.prefab" }
local walls = 1 << Layer.TileWall
local blockers = walls | (1 << Layer.Scene)

local function log(...)
  print(string.format("%6.3f", Time.time), ...)
end

local function vec(v)
  return string.format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z)
end

local function spawn(path, point)
  local object = Assets.Instantiate(path)
  object.transform.position = point.transform.position
  return object
end

local function watchMonster(name, monster)
  monster.onMove:AddListener(function(distance) log(name, "onMove", string.format("%.1f", distance)) end)
  monster.onMoveEnd:AddListener(function(ended) log(name, "onMoveEnd", tostring(ended), vec(monster.transform.position)) end)
  monster.onBornOver:AddListener(function() log(name, "onBornOver", vec(monster.transform.position)) end)
  monster.onCollideMaster:AddListener(function(point, normal) log(name, "onCollideMaster", vec(point)) end)
end

local function joystickScript()
  local frames = {}
  local function hold(count, x, y)
    for _ = 1, count do frames[#frames + 1] = { direction = Vector2(x, y), magnitude = 1 } end
  end
  hold(80, 0, 1)      -- up the room
  hold(50, 1, 0.3)    -- to the right
  hold(40, 0, 0)      -- let go
  hold(70, -1, 0.2)   -- across to the left
  hold(60, 0, -1)     -- back down
  return frames
end

local world = {}

local function start()
  for _, path in ipairs(prefabs) do
    local loader = manager:LoadAssetAsync(path)
    assert(loader, "no " .. path .. " in the installed bundles")
    coroutine.yield(Wait.Until(function() return loader.isDone end))
  end
  local room = manager:LoadAssetBundleAsync("scenes/room_scene.assetbundle")
  assert(room, "no room scene in the installed bundles")
  coroutine.yield(Wait.Until(function() return room.isDone end))
  coroutine.yield()  -- the room's nav mesh is built when it starts
  local spawns = SceneObject.Find("spawn_points").transform
  local function at(name) return spawns:Find(name).sceneObject end

  local masterObject = spawn(prefabs[1], at("master"))
  local master = masterObject:GetComponent("MasterScript")
  master:Init(masterObject.transform:Find("cha").sceneObject)
  master:SetRoomInfo(22)
  local joystick = SceneObject.New("joystick"):AddComponent("Joystick")
  joystick.speed = 5
  assert(joystick:SetTarget(master), "the master is a joystick target")
  joystick:PlayScript(joystickScript())
  log("master", "spawned", vec(masterObject.transform.position))

  local petObject = spawn(prefabs[2], at("pet"))
  local pet = petObject:GetComponent("PetScript")
  pet:Init(walls)
  pet:Appear(at("pet").transform.position)
  pet.onMoveEnd:AddListener(function() log("pet", "onMoveEnd", vec(petObject.transform.position)) end)

  local walkerObject = spawn(prefabs[3], at("walker"))
  local walker = walkerObject:GetComponent("MonsterScript")
  walkerObject:GetComponent("PawnScript").PawnID = 11
  walker:Init(true, walls)
  watchMonster("walker", walker)

  local hopperObject = spawn(prefabs[4], at("hopper"))
  local hopper = hopperObject:GetComponent("MonsterScript")
  hopperObject:GetComponent("PawnScript").PawnID = 12
  hopper:Init(true, walls)
  watchMonster("hopper", hopper)
  hopper.onBornOver:AddListener(function()
    hopper:StartMoveEvent()
    hopper:MoveToDir(3, Vector3(-1, 0, -0.4), 6, blockers, true)
  end)
  hopper:Born(1, at("hopper_from").transform.position, at("hopper").transform.position, 0)

  walker:StartMoveEvent()
  walker:MoveNav(4, 3, Vector3(-2, 0, -6), 0.5)
  walker.onMoveEnd:AddListener(function(ended)
    if ended and walker.CurrentMove == nil then
      walker:StartMoveEvent()
      walker:MoveToTarget(3, masterObject, 2.5, blockers)
    end
  end)

  world = { master = master, masterObject = masterObject, pet = pet, petObject = petObject }
end

StartRoutine(start)

local frames = 0
local petFollowing = false
function Update(dt)
  frames = frames + 1
  if not world.master then return end
  if frames % 60 == 0 then
    log("master", "at", vec(world.masterObject.transform.position), "camera", vec(world.master:GetCameraTargetPosition()))
  end
  if not petFollowing or world.pet.CurrentMove == nil then
    petFollowing = true
    world.pet:MoveNav(2, 4, world.masterObject, 2)
  end
  if frames == 330 then
    assert(world.masterObject.transform.position.z > -6, "the joystick walked the master up the room")
    Engine.Quit()
  end
end
