-- Coins: thrown down where a monster died, flying to the master once he comes near.
local Rules = require("Battle.Rules")

local Drops = {}

Drops.Prefab = "battle/prefabs/drop_coin.prefab"
local ThrowDelay = 0.2
local coins = {}              -- { object, script, state = "thrown" | "landed" | "flying" | "taken" }
local world

function Drops.Setup(battleWorld)
    world = battleWorld
end

function Drops.Throw(at)
    local object = Assets.Instantiate(Drops.Prefab)
    object.transform.position = Vector3(at.x, 1, at.z)
    local script = object:GetComponent("DropItemScript")
    local coin = { object = object, script = script, state = "thrown" }
    script:Init()
    script.onMoveEnd:AddListener(function()
        if coin.state == "thrown" then
            coin.state = "landed"
        elseif coin.state == "flying" then
            coin.state = "taken"
            world.Collect(Rules.CoinValue)
            Engine.Destroy(object)
        end
    end)
    script:MoveThrow(Vector3(at.x + 0.8, 0, at.z - 0.8), ThrowDelay)
    coins[#coins + 1] = coin
end

function Drops.Update(masterPosition)
    local kept = {}
    for _, coin in ipairs(coins) do
        if coin.state == "landed" and
           Vector3.Distance(masterPosition, coin.object.transform.position) < Rules.Master.PickUpDistance then
            coin.state = "flying"
            coin.script:MoveStraightTo(world.master.object, Vector3(0, 1, 0))
        end
        if coin.state ~= "taken" then kept[#kept + 1] = coin end
    end
    coins = kept
end

return Drops
