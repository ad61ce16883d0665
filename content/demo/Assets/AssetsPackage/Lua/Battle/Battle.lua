-- The demo battle: builds it from the bundles, then runs it from the frame hook (Battle.Update). Every
-- notable event is printed as a "battle: ..." line. Rules come from Battle.Rules, waves from Battle.Waves.
local Rules = require("Battle.Rules")
local Waves = require("Battle.Waves")
local Route = require("Battle.Route")
local Hud = require("Battle.Hud")
local Weapons = require("Battle.Weapons")
local Monsters = require("Battle.Monsters")
local Drops = require("Battle.Drops")
local Room = require("Battle.Room")

local Battle = {}

local Prefabs = { master = "battle/prefabs/master.prefab", pet = "battle/prefabs/pet.prefab" }
local Walls = 1 << Layer.TileWall
local ReplanFrames = 10       -- frames of stick toward a waypoint before it is aimed again
local CameraFollow = 0.15     -- share of the way the camera closes on its target each frame
local ShakeGap = 0.3          -- seconds between two camera shakes of hits on the master
local PetResumeFrames = 5     -- frames the pet waits after reappearing (its agent settles on the new nav mesh)

-- living: TargetsOf's list of the monsters alive, refilled by every call.
local world = { clock = 0, frame = 0, monsters = {}, pawns = {}, lastPawnId = 100, coins = 0, living = {} }
local run = { phase = "loading" }

local function say(text)
    print("battle: " .. text)
end

-- ----- the world the other modules see -----

function world.NextPawnId()
    world.lastPawnId = world.lastPawnId + 1
    return world.lastPawnId
end

function world.PawnById(id)
    return world.pawns[id]
end

function world.TargetsOf(side)
    if side == "monster" then return world.masterOnly end
    local living = world.living
    for i = #living, 1, -1 do living[i] = nil end
    for _, monster in ipairs(world.monsters) do
        if monster.alive then living[#living + 1] = monster end
    end
    return living
end

function world.Collect(value)
    world.coins = world.coins + value
    say("drop collected, coins " .. world.coins)
end

local function finish(result, why)
    if world.status.over then return end
    world.status.over = true
    world.status.result = result
    run.phase = "over"
    run.joystick:PlayScript({})
    for _, monster in ipairs(world.monsters) do
        if monster.alive then monster.script:Stop() end
    end
    Weapons.Clear()
    say(string.format("end %s (%s) after %.2f s, %d frames, kills %d, coins %d, master hp %d", result, why,
                      world.clock, world.frame, world.status.kills, world.coins, math.max(0, math.ceil(world.master.hp))))
    say("shots " .. Weapons.Summary())
end

local function killMonster(monster, how)
    Monsters.Kill(monster)
    Hud.RemoveBar(monster)
    world.pawns[monster.id] = nil
    world.status.kills = world.status.kills + 1
    Drops.Throw(monster.transform.position)
    local weapon = type(how) == "number" and Rules.Bullets[how].Name or how
    say(string.format("monster killed %s by %s, kills %d", monster.name, weapon, world.status.kills))
end

function world.Damage(pawn, amount, how)
    if world.status.over or pawn.hp <= 0 then return end
    pawn.hp = pawn.hp - amount
    pawn.pawn:ShowHitFlashAndScale()
    Hud.ShowHit(pawn, amount)
    if pawn.isMaster then
        if world.clock - (run.lastShake or -1) > ShakeGap then
            run.lastShake = world.clock
            run.battle:ShakeCamera(Vector3(0, 0, 1), 0.3, 3)
            run.battle:PlayCameraAnim("Hit")
        end
        if pawn.hp <= 0 then finish("lost", "the master died") end
    elseif pawn.hp <= 0 then
        killMonster(pawn, how)
    end
end

-- ----- rooms and waves -----
-- Room 1 begins when the battle is built; the next room when the master has come through the door into it.

local function startWave(index)
    local status = world.status
    status.wave = index
    local spawned = Monsters.SpawnWave(Waves[status.room][index])
    run.wave = spawned
    for _, monster in ipairs(spawned) do
        world.monsters[#world.monsters + 1] = monster
        world.pawns[monster.id] = monster
        monster.bar = Hud.AddBar(monster.object, false)
        Hud.SetHP(monster)
    end
    say(string.format("wave %d/%d of room %d started, %d monsters", index, status.waves, status.room, #spawned))
end

local function waveCleared()
    for _, monster in ipairs(run.wave or {}) do
        if monster.alive then return false end
    end
    return run.wave ~= nil
end

local function patrol(legs)
    run.route = Route.Frames(legs)
    run.routeEnds = world.frame + #run.route
    run.joystick:PlayScript(run.route)
end

local function walkTo(points, after)
    run.phase = "walking"
    run.waypoints, run.waypoint, run.afterWalk, run.replanAt = points, 1, after, world.frame
end

local function beginRoom(index)
    local status = world.status
    status.room, status.wave, status.waves = index, 0, #Waves[index]
    run.phase = "fight"
    run.wave = nil
    run.nextWaveAt = world.clock + Rules.WavePause
    patrol(index == 1 and Route.Room1 or Route.Room2)
end

function world.EnterRoom(index)
    if world.status.room == index then return end
    say("room " .. index .. " entered")
    world.status.room = index
    world.status.wave, world.status.waves = 0, #Waves[index]
    -- The pet waits while the new room's nav mesh replaces the old one; it comes back beside the master.
    world.pet.script:Stop()
    run.petResumesAt = nil
    Room.SwitchOn(run.battle, index)
    walkTo({ Room.Entry[index] }, function()
        Room.SwitchOff(index - 1)
        world.pet.script:Appear(world.master.transform.position + Vector3(-1.5, 0, -1))
        run.petResumesAt = world.frame + PetResumeFrames
        world.pet.mayBeIdle = true
        beginRoom(index)
    end)
end

local function roomCleared()
    local status = world.status
    say("room " .. status.room .. " cleared")
    if status.room == #Waves then
        run.endAt = world.clock + Rules.EndPause
        run.phase = "ending"
        return
    end
    Room.OpenDoor()
    walkTo({ Vector3(0, 0, 11), Room.Door })
end

local function updateWaves()
    local status = world.status
    if run.wave == nil or waveCleared() then
        if run.wave ~= nil and not run.nextWaveAt then
            say(string.format("wave %d/%d of room %d cleared", status.wave, status.waves, status.room))
            if status.wave == status.waves then
                roomCleared()
                return
            end
            run.nextWaveAt = world.clock + Rules.WavePause
        end
        if run.nextWaveAt and world.clock >= run.nextWaveAt then
            run.nextWaveAt = nil
            startWave(status.wave + 1)
        end
    end
end

-- ----- the master, the pet, the camera -----

-- The vectors that the positions read every frame are written into (GetPosition and the like), so that the
-- reads make no garbage; each holds its value until its next read. cameraAt is the camera root's new position
-- (the setter copies it).
local masterAt, monsterAt, cameraRootAt, cameraTarget, cameraAt = Vector3(), Vector3(), Vector3(), Vector3(), Vector3()

local function updateWalk()
    local position = masterAt
    world.master.transform:GetPosition(position)
    local target = run.waypoints[run.waypoint]
    local dx, dz = target.x - position.x, target.z - position.z
    if dx * dx + dz * dz < 0.25 then
        run.waypoint = run.waypoint + 1
        if run.waypoint > #run.waypoints then
            run.phase = "arrived"
            run.joystick:PlayScript({})
            if run.afterWalk then run.afterWalk() end
            return
        end
        target = run.waypoints[run.waypoint]
        run.replanAt = world.frame
    end
    if world.frame >= run.replanAt then
        run.replanAt = world.frame + ReplanFrames
        run.joystick:PlayScript(Route.Towards(position, target, ReplanFrames))
    end
end

local function nearestMonster(from)
    local best, bestDistance = nil, Rules.Master.FireRange
    for _, monster in ipairs(world.monsters) do
        if monster.alive and monster.active then
            monster.transform:GetPosition(monsterAt)
            local d = Vector3.Distance(from, monsterAt)
            if d < bestDistance then best, bestDistance = monster, d end
        end
    end
    return best
end

local function masterShoots()
    if world.clock < run.nextShotAt then return end
    local master = world.master
    master.transform:GetPosition(masterAt)
    local target = nearestMonster(masterAt)
    if not target then return end
    run.nextShotAt = world.clock + Rules.Master.FireInterval
    local flyType = Rules.MasterWeapons[(run.shots % #Rules.MasterWeapons) + 1]
    run.shots = run.shots + 1
    for _ = 1, world.scale do
        Weapons.FireBullet("master", flyType, master.pawn:GetAttackPosition(0), target)
    end
end

local function followCamera()
    local target, p = cameraTarget, cameraRootAt
    world.master.script:GetCameraTargetPosition(target)
    local root = run.cameraRoot
    root:GetPosition(p)
    cameraAt.x, cameraAt.z = p.x + (target.x - p.x) * CameraFollow, p.z + (target.z - p.z) * CameraFollow
    root.position = cameraAt
end

local function petFollows()
    local pet = world.pet
    if not run.petResumesAt or world.frame < run.petResumesAt then return end
    -- The pet's move can end only where it says so (or where the battle stops it): asked only then.
    if not pet.mayBeIdle then return end
    pet.mayBeIdle = false
    if pet.script.CurrentMove == nil then
        pet.script:MoveNav(2, Rules.Pet.Speed, world.master.object, Rules.Pet.FollowDistance)
    end
end

-- ----- building -----

local function await(loader, what)
    assert(loader, "no " .. what .. " in the installed bundles")
    coroutine.yield(Wait.Until(function() return loader.isDone end))
end

local function load()
    local manager = AssetBundleManager.Instance
    local paths = { Prefabs.master, Prefabs.pet, Weapons.Prefabs.bullet, Weapons.Prefabs.laser, Weapons.Prefabs.line,
                    Drops.Prefab, Hud.Prefabs.root, Hud.Prefabs.bar, Hud.Prefabs.number }
    for _, kind in ipairs({ "walker", "hopper", "brute" }) do paths[#paths + 1] = Rules.Monsters[kind].Prefab end
    for _, path in ipairs(paths) do await(manager:LoadAssetAsync(path), path) end
    for _, name in ipairs(Room.Bundles) do await(manager:LoadAssetBundleAsync(name), name) end
    coroutine.yield()  -- the rooms' nav meshes are built when they start
end

local function spawnMaster()
    local object = Assets.Instantiate(Prefabs.master)
    object.transform.position = Room.Entry[1]
    local body = object.transform:Find("cha").sceneObject
    local script = object:GetComponent("MasterScript")
    script:Init(body)
    script:SetRoomInfo(Room.Width)
    local pawn = body:GetComponent("PawnScript")
    pawn:Init(0.5)
    -- A scaled battle has scale times the monsters, each firing scale times the bullets: the master's HP
    -- grows by scale squared so that he lasts as long as in the plain battle.
    local hp = Rules.Master.HP * world.scale * world.scale
    local master = { id = pawn.PawnID, name = "master", object = object, transform = object.transform, script = script,
                     pawn = pawn, side = "master", isMaster = true, hp = hp, maxHp = hp, alive = true }
    world.pawns[master.id] = master
    world.master = master
    world.masterOnly = { master }
    master.bar = Hud.AddBar(object, true)
    Hud.SetHP(master)

    local joystick = SceneObject.New("joystick"):AddComponent("Joystick")
    joystick.speed = Rules.Master.Speed
    assert(joystick:SetTarget(script), "the master is a joystick target")
    run.joystick = joystick
end

local function spawnPet()
    local object = Assets.Instantiate(Prefabs.pet)
    local script = object:GetComponent("PetScript")
    script:Init(Walls)
    script:Appear(Room.Entry[1] + Vector3(-1.5, 0, -1))
    -- mayBeIdle: the pet's move may have ended since it was last asked (its own end, or a stop of ours).
    local pet = { object = object, script = script, mayBeIdle = true }
    script.onMoveEnd:AddListener(function() pet.mayBeIdle = true end)
    world.pet = pet
    run.petResumesAt = 0
end

local function build()
    load()
    local battle = SceneObject.Find("BattleRoot"):GetComponent("BattleScript")
    battle:Init()
    run.battle = battle
    run.cameraRoot = battle.CameraRootTrans
    Room.Build(battle)
    Hud.Build()
    spawnMaster()
    spawnPet()
    run.shots, run.nextShotAt = 0, 0
    world.status.started = true
    say(string.format("started: seed %s, scale %d, %d rooms", tostring(BattleSeed), world.scale, #Waves))
    say("room 1 entered")
    beginRoom(1)
end

-- The rules this version plays by, on one line.
local function rulesLine()
    local kinds = {}
    for _, name in ipairs({ "walker", "hopper", "brute" }) do
        kinds[#kinds + 1] = string.format("%s hp %d speed %.1f", name, Rules.Monsters[name].HP, Rules.Monsters[name].Speed)
    end
    return "rules: " .. table.concat(kinds, ", ") .. "; master weapons " .. table.concat(Rules.MasterWeapons, ",") ..
           "; hopper weapons " .. table.concat(Rules.Monsters.hopper.Weapons, ",")
end

function Battle.Start(status)
    world.status = status
    world.scale = math.max(1, math.floor(tonumber(BattleScale) or 1))
    Weapons.Setup(world)
    Monsters.Setup(world)
    Drops.Setup(world)
    Room.Setup(world)
    say(rulesLine())
    StartRoutine(build)
end

function Battle.Update(dt)
    if not world.status or not world.status.started or world.status.over then return end
    world.clock = world.clock + dt
    world.frame = world.frame + 1
    if run.phase == "walking" then
        updateWalk()
    elseif run.phase == "fight" then
        if world.frame >= run.routeEnds then patrol(world.status.room == 1 and Route.Room1 or Route.Room2) end
        updateWaves()
    elseif run.phase == "ending" and world.clock >= run.endAt then
        finish("won", "the last wave of room " .. world.status.room .. " cleared")
        return
    end
    for _, monster in ipairs(world.monsters) do Monsters.Update(monster) end
    if world.status.over then return end
    masterShoots()
    Weapons.Update()
    Drops.Update(world.master.transform)
    petFollows()
    followCamera()
    if world.clock >= Rules.TimeLimit then finish("lost", "the time ran out") end
end

return Battle
