-- Shots: bullets of every flight type, lasers and drawn lines, and what their hits do. The damage comes
-- from Rules; `world` (Battle.lua) resolves pawn ids and applies the damage.
local Rules = require("Battle.Rules")
local Lists = require("Battle.Lists")

local Weapons = {}

Weapons.Prefabs = { bullet = "battle/prefabs/bullet.prefab", laser = "battle/prefabs/laser.prefab",
                    line = "battle/prefabs/drawline.prefab" }
local Masks = {
    master = (1 << Layer.Monster) | (1 << Layer.TileWall),
    monster = (1 << Layer.Player) | (1 << Layer.TileWall),
}
local Targets = { master = 1 << Layer.Monster, monster = 1 << Layer.Player }

local world
local live = {}               -- shots still out: { object, bornAt }
local bulletParam = {}        -- BulletScript.Init's parameters, filled anew for every bullet (Init copies them)
Weapons.fired = {}            -- shots fired by flight type (and "laser", "line"), for the summary

function Weapons.Setup(battleWorld)
    world = battleWorld
end

local function flat(from, to)
    local d = Vector3(to.x - from.x, 0, to.z - from.z)
    if d.magnitude < 0.01 then return Vector3(0, 0, 1) end
    return d.normalized
end

local function countShot(kind)
    Weapons.fired[kind] = (Weapons.fired[kind] or 0) + 1
end

local function retire(shot)
    if shot.done then return end
    shot.done = true
    Engine.Destroy(shot.object)
end

local function track(object)
    local shot = { object = object, bornAt = world.clock }
    live[#live + 1] = shot
    return shot
end

-- A strike on the ground (no pawn): every pawn of the other side within the rule's area takes the damage.
local function areaHit(side, point, rule, flyType)
    for _, pawn in ipairs(world.TargetsOf(side)) do
        local p = pawn.transform.position
        local dx, dz = p.x - point.x, p.z - point.z
        if dx * dx + dz * dz <= rule.Area * rule.Area then world.Damage(pawn, rule.Damage, flyType) end
    end
end

local function onBulletHit(side, flyType, info)
    local rule = Rules.Bullets[flyType]
    if info.PawnID ~= 0 then
        local pawn = world.PawnById(info.PawnID)
        if pawn and pawn.side ~= side then world.Damage(pawn, rule.Damage, flyType) end
    elseif rule.Area then
        areaHit(side, info.Position, rule, flyType)
    end
end

-- Fires one bullet of `flyType` from `origin` (3D) at the target pawn for `side` ("master" or "monster").
function Weapons.FireBullet(side, flyType, origin, target)
    local rule = Rules.Bullets[flyType]
    local aim = target.transform.position
    local object = Assets.Instantiate(Weapons.Prefabs.bullet)
    object.transform.position = origin
    local bullet = object:GetComponent("BulletScript")
    local shot = track(object)
    bullet.onHit:AddListener(function(info) onBulletHit(side, flyType, info) end)
    bullet.onMoveEnd:AddListener(function() retire(shot) end)
    if flyType == 8 or flyType == 11 then bullet:SetTrackTarget(target.object) end
    local param = bulletParam
    param.ID, param.FlyType, param.Speed, param.Direction = #live, flyType, rule.Speed or 0, flat(origin, aim)
    param.TargetPosition, param.MaxDistance, param.FlyParam1 = aim, rule.MaxDistance or 0, rule.FlyParam1 or 0
    param.FlyParam2, param.BounceCount, param.TargetLayerMask = rule.FlyParam2 or 0, rule.BounceCount or 0, Masks[side]
    bullet:Init(param)
    countShot(flyType)
end

-- A laser from the pawn's muzzle along its facing; it reports the pawns in the beam twice a second.
function Weapons.FireLaser(side, pawn)
    local rule = Rules.Laser
    local object = Assets.Instantiate(Weapons.Prefabs.laser)
    local laser = object:GetComponent("LaserScript")
    local shot = track(object)
    laser.onHit:AddListener(function(pawnId)
        local hit = world.PawnById(pawnId)
        if hit and hit.side ~= side then world.Damage(hit, rule.Damage, "beam") end
    end)
    laser.onMoveEnd:AddListener(function() retire(shot) end)
    laser:Init(pawn.muzzle, object.transform:Find("beam").sceneObject,
               { Time = rule.Time, Length = rule.Length, Radius = rule.Radius, TargetLayerMask = Targets[side] })
    countShot("beam")
end

-- A line drawn from the pawn's muzzle whose end runs from the pawn toward the target.
function Weapons.DrawLine(side, pawn, target)
    local rule = Rules.Line
    local object = Assets.Instantiate(Weapons.Prefabs.line)
    local line = object:GetComponent("DrawLineScript")
    local shot = track(object)
    local from = pawn.transform.position
    line.onHit:AddListener(function(pawnId)
        local hit = world.PawnById(pawnId)
        if hit and hit.side ~= side then world.Damage(hit, rule.Damage, "line") end
    end)
    line.onMoveEnd:AddListener(function() retire(shot) end)
    local parts = object.transform
    line:Init(pawn.muzzle, parts:Find("line").sceneObject, parts:Find("point").sceneObject,
              parts:Find("tail").sceneObject,
              { Origin = Vector3(from.x, 1, from.z), Dir = flat(from, target.transform.position),
                WaitTime = rule.WaitTime, DrawTime = rule.DrawTime, DrawDis = rule.DrawDis,
                TargetLayerMask = Targets[side] })
    countShot("line")
end

-- Recycles a shot that outlived its time (a missed arc, a spiral); false once it is retired.
local function stillOut(shot)
    if not shot.done and world.clock - shot.bornAt > Rules.BulletLifetime then retire(shot) end
    return not shot.done
end

-- Recycles the shots that outlived their time and forgets retired ones, keeping the others' order.
function Weapons.Update()
    Lists.Keep(live, stillOut)
end

function Weapons.Clear()
    for _, shot in ipairs(live) do retire(shot) end
    live = {}
end

-- "1=3 2=1 ..." in flight-type order, then lasers and lines.
function Weapons.Summary()
    local parts = {}
    for flyType = 1, 13 do
        if Weapons.fired[flyType] then parts[#parts + 1] = Rules.Bullets[flyType].Name .. "=" .. Weapons.fired[flyType] end
    end
    for _, kind in ipairs({ "beam", "line" }) do
        if Weapons.fired[kind] then parts[#parts + 1] = kind .. "=" .. Weapons.fired[kind] end
    end
    return table.concat(parts, " ")
end

return Weapons
