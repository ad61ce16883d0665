-- Who comes when: the waves of each room, in order. Each entry is one monster: its kind (Rules.Monsters),
-- how it enters ("throw": thrown from `from` onto `to`; "walk": walks from `from` to `to` over `time`).
-- BattleScale multiplies every entry (the copies stand a little apart).
local function v(x, z) return { x = x, z = z } end

local Waves = {
    -- Room 1: the master starts at (0, -10); the door up is at (0, 14.5).
    {
        { { kind = "walker", born = "walk", from = v(-9, 8), to = v(-5, 4), time = 1.5 },
          { kind = "walker", born = "walk", from = v(9, 8), to = v(5, 4), time = 1.5 },
          { kind = "hopper", born = "throw", from = v(0, 13), to = v(0, 0) } },
        { { kind = "hopper", born = "throw", from = v(-8, 12), to = v(-4, -2) },
          { kind = "hopper", born = "throw", from = v(8, 12), to = v(4, -2) },
          { kind = "walker", born = "walk", from = v(0, 12), to = v(0, 6), time = 1.5 } },
    },
    -- Room 2: from the door down at (0, 15.5) up to the north wall at 45.5.
    {
        { { kind = "walker", born = "walk", from = v(-9, 40), to = v(-4, 32), time = 2 },
          { kind = "walker", born = "walk", from = v(9, 40), to = v(4, 32), time = 2 },
          { kind = "hopper", born = "throw", from = v(0, 44), to = v(0, 34) },
          { kind = "hopper", born = "throw", from = v(6, 44), to = v(7, 26) } },
        { { kind = "brute", born = "walk", from = v(0, 43), to = v(0, 36), time = 2 },
          { kind = "hopper", born = "throw", from = v(-8, 44), to = v(-5, 28) },
          { kind = "hopper", born = "throw", from = v(8, 44), to = v(5, 28) } },
    },
}

return Waves
