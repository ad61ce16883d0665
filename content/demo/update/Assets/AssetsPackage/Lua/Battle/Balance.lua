-- The numbers a content update retunes most, apart so that an update ships only them: the monsters' speeds
-- (units per second) and the hoppers' weapons. Rules.lua puts them into its tables.
-- Resource version 1.0.1: faster monsters, and hoppers throw sine shots in place of straight ones.
return {
    Speed = { walker = 3.5, hopper = 4.0, brute = 2.6 },
    HopperWeapons = { 2, 11, 9 },
}
