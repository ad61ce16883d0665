-- The battle's rules in one place: every number a designer tunes (HP, speeds, damage per flight type, the
-- time limit); the ones an update retunes most come from Balance.lua. Waves.lua holds who comes when; the other
-- modules only read these tables.
local Balance = require("Battle.Balance")

local Rules = {}

Rules.TimeLimit = 90          -- seconds of battle time; the battle is lost when it runs out
Rules.WavePause = 1.0         -- seconds between a cleared wave and the next
Rules.EndPause = 0.5          -- seconds between the last kill (or the death) and the end

Rules.Master = {
    HP = 300,
    Speed = 5,                -- joystick speed, units per second
    FireInterval = 0.3,       -- seconds between two shots
    FireRange = 16,           -- nearest monster within this distance is shot at
    PickUpDistance = 3,       -- a landed coin flies to the master within this distance
}

Rules.Pet = { Speed = 4, FollowDistance = 2 }

-- Monster kinds: prefab, HP, move speed (units per second), the moves they cycle through and their weapons.
-- Weapons are flight types (Rules.Bullets), "laser" (LaserScript) or "line" (DrawLineScript).
Rules.Monsters = {
    walker = { Prefab = "battle/prefabs/monster_walker.prefab", HP = 30, Speed = Balance.Speed.walker, Radius = 0.5,
               TouchDamage = 8, Moves = { "target", "nav", "sine" }, MoveTime = 2.0,
               Weapons = { "line", 1 }, FireInterval = 2.2 },
    hopper = { Prefab = "battle/prefabs/monster_hopper.prefab", HP = 22, Speed = Balance.Speed.hopper, Radius = 0.6,
               TouchDamage = 0, Moves = { "jump", "dir", "target" }, MoveTime = 1.4,
               Weapons = Balance.HopperWeapons, FireInterval = 1.8 },
    brute  = { Prefab = "battle/prefabs/monster_walker.prefab", HP = 70, Speed = Balance.Speed.brute, Radius = 0.5,
               TouchDamage = 12, Moves = { "target", "nav" }, MoveTime = 2.5,
               Weapons = { "laser", 8 }, FireInterval = 2.6 },
}

-- The master's gun cycles through these flight types, one per shot.
Rules.MasterWeapons = { 1, 8, 2, 12, 9, 7, 13, 4, 3, 10, 6, 5 }

-- Bullets by flight type: damage per hit and the flight's parameters (see BulletScriptParam). Area = the
-- radius around a ground strike (drop, arc landing, thorn) in which pawns take the damage.
Rules.Bullets = {
    [1]  = { Name = "straight",  Damage = 6, Speed = 14, MaxDistance = 20, BounceCount = 1 },
    [2]  = { Name = "parabolic", Damage = 8, Speed = 8, MaxDistance = 20, Area = 1.6 },
    [3]  = { Name = "drop",      Damage = 10, Speed = 90, MaxDistance = 40, FlyParam1 = 0.1, Area = 2.2 },
    [4]  = { Name = "fxchain",   Damage = 5 },
    [5]  = { Name = "laser",     Damage = 5, MaxDistance = 14 },
    [6]  = { Name = "flamer",    Damage = 5, Speed = 0.1, MaxDistance = 7 },
    [7]  = { Name = "crook",     Damage = 6, Speed = 10, MaxDistance = 16, FlyParam1 = -40, FlyParam2 = 40 },
    [8]  = { Name = "track",     Damage = 7, Speed = 9, MaxDistance = 24, FlyParam1 = 180, FlyParam2 = 1 },
    [9]  = { Name = "sine",      Damage = 6, Speed = 10, MaxDistance = 18, FlyParam1 = 3, FlyParam2 = 0.6 },
    [10] = { Name = "round",     Damage = 4, Speed = 5, FlyParam1 = 240, FlyParam2 = 1.5 },
    [11] = { Name = "thorn",     Damage = 6, Speed = 6, MaxDistance = 18, FlyParam1 = 0.4, Area = 1.2 },
    [12] = { Name = "bezier",    Damage = 8, Speed = 10 },
    [13] = { Name = "hitslow",   Damage = 3, Speed = 9, MaxDistance = 16, FlyParam1 = 0.3 },
}
Rules.BulletLifetime = 5      -- seconds after which a bullet still flying is recycled

Rules.Laser = { Damage = 6, Time = 1.5, Length = 12, Radius = 0.5 }
Rules.Line = { Damage = 7, WaitTime = 0.3, DrawTime = 1.0, DrawDis = 9 }
Rules.Trap = { Damage = 10, Interval = 1.0, Size = 3 }

Rules.DeadRemoveTime = 2.6    -- seconds from death to removal: the dissolve waits 1 s and lasts 1.5 s
Rules.CoinValue = 1

return Rules
