-- A module the runner finds beside the script: require("Battle.Damage") reads Battle/Damage.lua.
local Damage = {}

function Damage.Apply(hp, hit)
  return math.max(0, hp - hit)
end

return Damage
