-- The demo battle from the bundles: the battle scene with its camera rig and room debug grid, room 1 (a coin
-- thrown down, spikes, a sage's zone, a walking NPC and the door up) and room 2 (switched off until the master
-- comes through the door; a cage and a monster). The master walks north under a scripted joystick with a
-- guardian circling him and his aim line drawn. Every event is printed; the snapshots show the rooms.
local manager = AssetBundleManager.Instance
local prefabs = { "battle/prefabs/master.prefab", "battle/prefabs/drop_coin.prefab", "battle/prefabs/npc_walker.prefab",
                  "battle/prefabs/guardian.prefab", "battle/prefabs/aim_line.prefab", "battle/prefabs/monster_walker.prefab" }
local scenes = { "scenes/battle_scene.assetbundle", "scenes/room1_scene.assetbundle", "scenes/room2_scene.assetbundle" }
local walls = 1 << Layer.TileWall

local function log(...)
  print(string.format("%6.3f", Time.time), ...)
end

local function vec(v)
  return string.format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z)
end

local function await(loader, what)
  assert(loader, "no " .. what .. " in the installed bundles")
  coroutine.yield(Wait.Until(function() return loader.isDone end))
end

local function spawnAt(path, point)
  local object = Assets.Instantiate(path)
  object.transform.position = point.transform.position
  return object
end

local function joystickScript()
  local frames = {}
  local function hold(count, x, y)
    for _ = 1, count do frames[#frames + 1] = { direction = Vector2(x, y), magnitude = 1 } end
  end
  hold(120, 0, 0)   -- the coin comes down first
  hold(420, 0, 1)   -- up room 1, through the door, into room 2
  hold(60, 0, 0)
  return frames
end

local world = { coin = "none" }

local function watchRoom1(room1)
  local spawns = room1.transform:Find("spawn_points")
  local function at(name) return spawns:Find(name).sceneObject end

  local trap = room1.transform:Find("trap_spikes").sceneObject:GetComponent("TrapScript")
  trap:Init(1)
  trap:ResizeCube(3, 3)
  trap.onCollideMaster:AddListener(function()
    log("trap", "sprung on the master", vec(world.masterObject.transform.position))
    world.battle:ShakeCamera(Vector3(0, 0, 1), 0.4, 3)
    world.battle:PlayCameraAnim("Hit")
  end)

  local sage = room1.transform:Find("npc_sage").sceneObject:GetComponent("NpcScript")
  sage:Init()
  sage.onTrigger:AddListener(function() log("npc", "sage: the master is in the zone") end)
  sage.onTriggerExit:AddListener(function() log("npc", "sage: the master left the zone") end)

  local door = room1:GetComponent("RoomScript"):GetDoor(1)
  door:Init(true)
  door.onTrigger:AddListener(function()
    if world.inRoom2 then return end
    log("door", "up: the master enters room 2")
    world.switchRooms()
  end)

  local coinObject = spawnAt(prefabs[2], at("coin_from"))
  local coin = coinObject:GetComponent("DropItemScript")
  coin:Init()
  coin.onMoveEnd:AddListener(function()
    if world.coin == "thrown" then
      world.coin = "landed"
      log("coin", "landed", vec(coinObject.transform.position))
    elseif world.coin == "collecting" then
      world.coin = "collected"
      log("coin", "collected by the master", vec(coinObject.transform.position))
      Engine.Destroy(coinObject)
    end
  end)
  coin:MoveThrow(at("coin_to").transform.position, 0.2)
  world.coin = "thrown"
  world.coinScript, world.coinObject = coin, coinObject

  local walkerObject = spawnAt(prefabs[3], at("walker"))
  local walker = walkerObject:GetComponent("NpcMovableScript")
  walker.onEnterDoor:AddListener(function() log("npc", "walker went through the door", vec(walkerObject.transform.position)) end)
  walker:MoveTo(door.transform.position)
  log("npc", "walker heads for the door")
end

local function switchRooms()
  world.inRoom2 = true
  local room2 = world.battle:GetRoomRoot("scenes/room2.scene")
  room2:SetActive(true)
  world.room1:SetActive(false)
  log("rooms", "switched:", "room1 on", tostring(world.room1.activeSelf), "room2 on", tostring(room2.activeSelf))
  world.battle:StartShakeCamera(0.2)
  world.rumbleUntil = Time.time + 0.5

  local cage = room2.transform:Find("cage").sceneObject:GetComponent("PrisonScript")
  cage:Open()
  log("cage", "opened", "door obstacle shown", tostring(cage.doorObstacle.activeSelf))

  local monsterObject = spawnAt(prefabs[6], room2.transform:Find("spawn_points/monster").sceneObject)
  monsterObject:GetComponent("PawnScript").PawnID = 21
  monsterObject:GetComponent("MonsterScript"):Init(false, walls)
end

local function start()
  for _, path in ipairs(prefabs) do await(manager:LoadAssetAsync(path), path) end
  for _, name in ipairs(scenes) do await(manager:LoadAssetBundleAsync(name), name) end
  coroutine.yield()

  local battle = SceneObject.Find("BattleRoot"):GetComponent("BattleScript")
  battle:Init()
  world.battle = battle
  log("battle", "camera rig", battle.CameraRootTrans.sceneObject.name, battle.CameraTrans.sceneObject.name)
  battle:RoomDebugStart(5, 3)
  battle:RoomDebugShowBlock(2, 3, true)
  log("battle", "room debug grid", battle.RoomDebug.Width .. "x" .. battle.RoomDebug.Height)
  battle:LoadScene("scenes/room1.scene")
  local room1 = battle:GetRoomRoot("scenes/room1.scene")
  world.room1 = room1
  world.switchRooms = switchRooms
  log("rooms", "room1 on", tostring(room1.activeSelf))

  local masterObject = spawnAt(prefabs[1], room1.transform:Find("spawn_points/master").sceneObject)
  local master = masterObject:GetComponent("MasterScript")
  master:Init(masterObject.transform:Find("cha").sceneObject)
  master:SetRoomInfo(22)
  world.master, world.masterObject = master, masterObject
  local joystick = SceneObject.New("joystick"):AddComponent("Joystick")
  joystick.speed = 5
  assert(joystick:SetTarget(master), "the master is a joystick target")
  joystick:PlayScript(joystickScript())
  log("master", "spawned", vec(masterObject.transform.position))

  local guardian = Assets.Instantiate(prefabs[4]):GetComponent("GuardianScript")
  guardian:Init(masterObject.transform)
  guardian:StartFunc(1 << Layer.Monster)
  guardian:Rotate(1, 1)
  guardian.onHit:AddListener(function(object, point, normal)
    log("guardian", "hit", object.name, vec(point))
    battle:PlayWaterWave(point)
  end)

  local aim = Assets.Instantiate(prefabs[5]):GetComponent("AimLineScript")
  aim:Init(masterObject.transform:Find("cha").sceneObject:GetComponent("PawnScript"), 0, 2, 20, 0.5)

  watchRoom1(room1)
end

StartRoutine(start)

local frames = 0
function Update(dt)
  frames = frames + 1
  if not world.master then return end
  local position = world.masterObject.transform.position
  if world.coin == "landed" and Vector3.Distance(position, world.coinObject.transform.position) < 3 then
    world.coin = "collecting"
    log("coin", "flies to the master")
    world.coinScript:MoveStraightTo(world.masterObject, Vector3(0, 1, 0))
  end
  if world.rumbleUntil and Time.time >= world.rumbleUntil then
    world.rumbleUntil = nil
    world.battle:StopShakeCamera()
    log("battle", "rumble over")
  end
  if frames % 60 == 0 then log("master", "at", vec(position)) end
  if frames == 640 then
    assert(world.inRoom2, "the master reached room 2")
    assert(world.coin == "collected", "the master collected the coin")
    Engine.Quit()
  end
end
