-- The monsters: entering by throw or walk, the moves they cycle through, their weapons, their death.
local Rules = require("Battle.Rules")
local Weapons = require("Battle.Weapons")

local Monsters = {}

local Walls = 1 << Layer.TileWall
local Blockers = Walls | (1 << Layer.Scene)
local ThrowHeight = 4         -- a thrown monster starts this high above its `from` point
local ScaleSpread = 1.2       -- copies of one wave entry (BattleScale) stand this far apart
local RoomHalfWidth = 10      -- copies stay inside the rooms' side walls

local world
function Monsters.Setup(battleWorld)
    world = battleWorld
end

local function toward(from, to)
    local d = Vector3(to.x - from.x, 0, to.z - from.z)
    if d.magnitude < 0.01 then return Vector3(0, 0, -1) end
    return d.normalized
end

-- Starts the next move of the monster's cycle, lasting the kind's move time.
local function nextMove(monster)
    local kind = monster.kind
    local master = world.master
    local name = kind.Moves[(monster.moveIndex % #kind.Moves) + 1]
    monster.moveIndex = monster.moveIndex + 1
    local script, speed, time = monster.script, kind.Speed, kind.MoveTime
    local here = monster.transform.position
    local there = master.transform.position
    if name == "target" then
        script:MoveToTarget(time, master.object, speed, Blockers)
    elseif name == "nav" then
        script:MoveNav(time, speed, there, 1.5)
    elseif name == "sine" then
        script:MoveSineToDir(time, toward(here, there), speed, 3, 1, Blockers)
    elseif name == "jump" then
        script:JumpToDir(time * 0.5, toward(here, there), speed * 1.5)
    elseif name == "dir" then
        local d = toward(here, there)
        script:MoveToDir(time, Vector3(d.z, 0, -d.x), speed, Blockers, true)
    end
    monster.moveUntil = world.clock + time
end

local function fire(monster)
    local kind = monster.kind
    local weapon = kind.Weapons[(monster.weaponIndex % #kind.Weapons) + 1]
    monster.weaponIndex = monster.weaponIndex + 1
    local master = world.master
    for _ = 1, world.scale do
        if weapon == "laser" then
            monster.script:Stop()
            monster.script:Rotate(toward(monster.transform.position, master.transform.position), 0)
            monster.moveUntil = world.clock + Rules.Laser.Time
            Weapons.FireLaser("monster", monster)
        elseif weapon == "line" then
            Weapons.DrawLine("monster", monster, master)
        else
            Weapons.FireBullet("monster", weapon, monster.muzzle.transform.position, master)
        end
    end
end

local function ready(monster)
    monster.active = true
    monster.nextFireAt = world.clock + monster.kind.FireInterval * 0.5
    nextMove(monster)
end

local function spawnOne(entry, offset, id)
    local kind = Rules.Monsters[entry.kind]
    local object = Assets.Instantiate(kind.Prefab)
    local function across(x) return math.max(-RoomHalfWidth, math.min(RoomHalfWidth, x + offset)) end
    local to = Vector3(across(entry.to.x), 0, entry.to.z)
    local from = Vector3(across(entry.from.x), 0, entry.from.z)
    object.transform.position = from
    local pawnScript = object:GetComponent("PawnScript")
    pawnScript.PawnID = id
    pawnScript:Init(kind.Radius)
    local script = object:GetComponent("MonsterScript")
    script:Init(true, Walls)
    local monster = { id = id, name = entry.kind .. "#" .. id, kind = kind, object = object,
                      transform = object.transform, pawn = pawnScript,
                      script = script, side = "monster", hp = kind.HP, maxHp = kind.HP, moveIndex = 0,
                      weaponIndex = 0, active = false, alive = true,
                      muzzle = pawnScript:GetMuzzle(0) or object }
    script.onBornOver:AddListener(function() ready(monster) end)
    script.onCollideMaster:AddListener(function()
        if monster.alive and kind.TouchDamage > 0 then world.Damage(world.master, kind.TouchDamage, "melee") end
    end)
    if entry.born == "throw" then
        script:Born(1, Vector3(from.x, ThrowHeight, from.z), to, 0)
    else
        script:Born(2, from, to, entry.time)
    end
    return monster
end

-- The monsters of one wave, each entry BattleScale times.
function Monsters.SpawnWave(wave)
    local spawned = {}
    for _, entry in ipairs(wave) do
        for copy = 1, world.scale do
            local offset = (copy - 1 - (world.scale - 1) / 2) * ScaleSpread
            spawned[#spawned + 1] = spawnOne(entry, offset, world.NextPawnId())
        end
    end
    return spawned
end

function Monsters.Update(monster)
    if not monster.alive or not monster.active then return end
    if world.clock >= monster.moveUntil then nextMove(monster) end
    if world.clock >= monster.nextFireAt then
        monster.nextFireAt = world.clock + monster.kind.FireInterval
        fire(monster)
    end
end

-- Stops the monster, lets it dissolve where the pawn offers it, and removes it later.
function Monsters.Kill(monster)
    monster.alive = false
    monster.script:Stop()
    monster.script:EnableCollide(false)
    monster.pawn:DeadDissolve()
    Destroy(monster.object, Rules.DeadRemoveTime)
end

return Monsters
