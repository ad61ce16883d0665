-- A small battle of its own for the host's determinism checks and the battle benchmark: two rooms of waves of
-- monsters placed by math.random that walk at the master, who fires straight and crooked bullets (whose turn
-- rate the bullets' random source draws) at them. It keeps GameMain.status as the game does and multiplies
-- monsters and bullets by BattleScale.
local scale = BattleScale or 1
GameMain = { status = { started = false, room = 0, rooms = 2, wave = 0, waves = 0, kills = 0, over = false,
                        result = "" } }
local status = GameMain.status

local function box(name, position, size)
  local object = SceneObject.New(name)
  object.layer = Layer.TileWall
  object.transform.position = position
  object:AddComponent("BoxCollider").size = size
end

box("north", Vector3(0, 1, 16), Vector3(34, 2, 1))
box("south", Vector3(0, 1, -16), Vector3(34, 2, 1))
box("east", Vector3(16, 1, 0), Vector3(1, 2, 34))
box("west", Vector3(-16, 1, 0), Vector3(1, 2, 34))

local master = SceneObject.New("master")
master.transform.position = Vector3(0, 1, -12)

local monsters, bullets = {}, {}
local nextPawnId, nextBulletId = 100, 1
local wavesOfRoom = { 2, 3 }
local battleTime, frames = 0, 0
local timeLimit = 60

local function spawnWave()
  for _ = 1, 3 * scale do
    local object = SceneObject.New("monster")
    object.layer = Layer.Monster
    object.transform.position = Vector3(math.random(-12, 12), 1, math.random(2, 14))
    local body = object:AddComponent("SphereCollider")
    body.radius = 0.6
    body.isTrigger = true
    local pawn = object:AddComponent("PawnScript")
    pawn.PawnID = nextPawnId
    pawn.PawnType = "Monster"
    pawn:Init(0.6)
    nextPawnId = nextPawnId + 1
    monsters[#monsters + 1] = { object = object, pawn = pawn, hp = 2 + math.random(0, 2), speed = 1 + math.random() }
  end
end

local function byId(id)
  for _, monster in ipairs(monsters) do
    if monster.pawn.PawnID == id and monster.hp > 0 then return monster end
  end
end

local function fire(target)
  local object = SceneObject.New("bullet")
  object.layer = Layer.Bullet
  object.transform.position = master.transform.position
  local bullet = object:AddComponent("BulletScript")
  local entry = { object = object, bullet = bullet, done = false }
  bullet.onHit:AddListener(function(info)
    local monster = byId(info.PawnID)
    if monster then
      monster.hp = monster.hp - 1
      if monster.hp <= 0 then
        status.kills = status.kills + 1
        monster.object:SetActive(false)
      end
    end
    bullet:Stop()
    entry.done = true
  end)
  bullet.onMoveEnd:AddListener(function() entry.done = true end)
  local aim = target.object.transform.position - master.transform.position
  local crooked = nextBulletId % 3 == 0
  bullet:Init({ ID = nextBulletId, FlyType = crooked and 7 or 1, Speed = 14, Direction = aim,
                FlyParam1 = 20, FlyParam2 = 90, MaxDistance = 40,
                TargetLayerMask = (1 << Layer.TileWall) | (1 << Layer.Monster) })
  nextBulletId = nextBulletId + 1
  bullets[#bullets + 1] = entry
end

local function alive()
  local list = {}
  for _, monster in ipairs(monsters) do
    if monster.hp > 0 then list[#list + 1] = monster end
  end
  return list
end

local function nextWave()
  if status.wave < status.waves then
    status.wave = status.wave + 1
  elseif status.room < status.rooms then
    status.room = status.room + 1
    status.wave, status.waves = 1, wavesOfRoom[status.room]
    master.transform.position = Vector3(0, 1, -12)
  else
    status.over, status.result = true, "won"
    return
  end
  spawnWave()
end

function Update(dt)
  frames = frames + 1
  if frames == 3 then
    status.started = true
    nextWave()
  end
  if not status.started or status.over then return end
  battleTime = battleTime + dt
  local living = alive()
  if #living == 0 then
    nextWave()
    return
  end
  for _, monster in ipairs(living) do
    local toMaster = master.transform.position - monster.object.transform.position
    if toMaster.magnitude > 1.5 then
      monster.object.transform:Translate(toMaster.normalized * monster.speed * dt, true)
    end
  end
  master.transform:Translate(Vector3(math.sin(battleTime) * 2 * dt, 0, 0), true)
  if frames % 10 == 0 then
    for i = 1, scale do fire(living[math.random(1, #living)]) end
  end
  local kept = {}
  for _, entry in ipairs(bullets) do
    if entry.done then Destroy(entry.object) else kept[#kept + 1] = entry end
  end
  bullets = kept
  if battleTime >= timeLimit then status.over, status.result = true, "lost" end
end
