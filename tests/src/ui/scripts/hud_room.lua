-- The demo room with its HUD: the master and two monsters under HP bars from the demo templates, hits on the
-- monsters that cut their bars and raise numbers, and a speech bubble over the master. The snapshots show the
-- overlays at their pawns, on the screen as the main camera sees the room.
local manager = AssetBundleManager.Instance
local pawnPrefabs = { master = "battle/prefabs/master.prefab", walker = "battle/prefabs/monster_walker.prefab",
                      hopper = "battle/prefabs/monster_hopper.prefab" }
local uiPrefabs = { root = "ui/prefabs/battle/ui_root.prefab", bar = "ui/prefabs/battle/ui_pawn_hud.prefab",
                    number = "ui/prefabs/battle/ui_hit_num.prefab", bubble = "ui/prefabs/battle/ui_plot_dialog.prefab" }
local walls = 1 << Layer.TileWall

local function log(...)
  print(string.format("%6.3f", Time.time), ...)
end

local function load(path)
  local loader = manager:LoadAssetAsync(path)
  assert(loader, "no " .. path .. " in the installed bundles")
  coroutine.yield(Wait.Until(function() return loader.isDone end))
end

local hud = {}

local function spawn(path, point)
  local object = Assets.Instantiate(path)
  object.transform.position = point.transform.position
  return object
end

local function addBar(name, object, isMaster)
  local bar = Assets.Instantiate(uiPrefabs.bar, hud.layer.transform):GetComponent("UIPawnScript")
  bar:Init(hud.layer, object, true, isMaster)
  hud.bars[name] = { bar = bar, object = object, hp = 100 }
  return bar
end

local function start()
  Screen.SetResolution(750, 1334, true)
  for _, path in pairs(pawnPrefabs) do load(path) end
  for _, path in pairs(uiPrefabs) do load(path) end
  local room = manager:LoadAssetBundleAsync("scenes/room_scene.assetbundle")
  assert(room, "no room scene in the installed bundles")
  coroutine.yield(Wait.Until(function() return room.isDone end))
  coroutine.yield()  -- the room's nav mesh is built when it starts
  local spawns = SceneObject.Find("spawn_points").transform
  local function at(name) return spawns:Find(name).sceneObject end

  local eye = SceneObject.New("Main Camera")
  eye.tag = "MainCamera"
  eye.transform.position = Vector3(0, 16, -22)
  eye.transform.rotation = Quaternion.Euler(45, 0, 0)
  eye:AddComponent("Camera").fieldOfView = 60

  local ui = Assets.Instantiate(uiPrefabs.root)
  UITool.Init()
  assert(UITool.camera ~= nil, "the UI root brings the GuiCamera")
  hud.layer = ui.transform:Find("Canvas/HudLayer").sceneObject:GetComponent("RectTransform")
  hud.bars = {}

  local masterObject = spawn(pawnPrefabs.master, at("master"))
  local master = masterObject:GetComponent("MasterScript")
  master:Init(masterObject.transform:Find("cha").sceneObject)
  master:SetRoomInfo(22)
  local masterBar = addBar("master", masterObject, true)
  masterBar:SetPlayerHPValue(90, 100, 20)
  masterBar:ShowSP(3, 10)

  for _, name in ipairs({ "walker", "hopper" }) do
    local object = spawn(pawnPrefabs[name], at(name))
    object:GetComponent("PawnScript").PawnID = name == "walker" and 11 or 12
    object:GetComponent("MonsterScript"):Init(true, walls)
    addBar(name, object, false):SetMonsterHPValue(100, 100)
  end
  local walker = hud.bars.walker.object:GetComponent("MonsterScript")
  walker:MoveNav(2, 3, masterObject.transform.position, 3)

  hud.bubble = Assets.Instantiate(uiPrefabs.bubble, hud.layer.transform):GetComponent("UIPlotDialogScript")
  hud.bubble:Init(hud.layer, masterObject)
  hud.bubble:ShowText("THE GATE IS NEAR. STAY CLOSE!")
  log("bubble", "shown over the master")
end

StartRoutine(start)

local function hit(name, damage)
  local target = hud.bars[name]
  target.hp = target.hp - damage
  target.bar:SetMonsterHPValue(target.hp, 100)
  target.bar:ShakeHP()
  local number = Assets.Instantiate(uiPrefabs.number, hud.layer.transform):GetComponent("UIHitNumScript")
  number:Init(hud.layer, target.object, Vector3(0, 2.2, 0))
  number:Show("Normal", UITool.CastNumToUIText(-damage, "w"))
  Destroy(number.sceneObject, 0.9)
  log("hit", name, target.hp)
end

-- Every bar stands 75 above where UITool puts its pawn.
local function checkBars()
  for name, entry in pairs(hud.bars) do
    local expected = UITool.WorldPositionToLocalRect(hud.layer, entry.object.transform.position)
    local placed = entry.bar.sceneObject:GetComponent("RectTransform").anchoredPosition
    assert(math.abs(placed.x - expected.x) < 0.01 and math.abs(placed.y - expected.y - 75) < 0.01,
           name .. "'s bar is not over it")
    log("bar", name, string.format("(%.1f, %.1f)", placed.x, placed.y))
  end
end

local frames = 0
function Update(dt)
  frames = frames + 1
  if not hud.bubble then return end
  if frames % 40 == 20 then hit(frames % 80 == 20 and "walker" or "hopper", 12) end
  if frames % 60 == 0 then checkBars() end
  if frames == 300 then Engine.Quit() end
end
