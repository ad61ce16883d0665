-- The numbers a content update retunes most, apart so that an update ships only them: the monsters' speeds
-- (units per second) and the hoppers' weapons. Rules.lua puts them into its tables.
return {
    Speed = { walker = 2.5, hopper = 3.0, brute = 2.0 },
    HopperWeapons = { 2, 11, 1 },
}
