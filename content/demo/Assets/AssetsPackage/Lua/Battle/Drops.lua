-- Coins: thrown down where a monster died, flying to the master once he comes near.
local Rules = require("Battle.Rules")
local Lists = require("Battle.Lists")

local Drops = {}

Drops.Prefab = "battle/prefabs/drop_coin.prefab"
local ThrowDelay = 0.2
local FlyOffset = Vector3(0, 1, 0)   -- where on the master a coin flies to (MoveStraightTo copies it)
local masterAt = Vector3()           -- Update's read of the master's position
local coins = {}              -- { object, script, state = "thrown" | "landed" | "flying" | "taken", at = where it landed }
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
            coin.at = object.transform.position   -- a landed coin lies still until it flies
        elseif coin.state == "flying" then
            coin.state = "taken"
            world.Collect(Rules.CoinValue)
            Engine.Destroy(object)
        end
    end)
    script:MoveThrow(Vector3(at.x + 0.8, 0, at.z - 0.8), ThrowDelay)
    coins[#coins + 1] = coin
end

local masterTransform   -- this Update's master
local masterPosition    -- its position, read once, when a landed coin first needs it

-- Sends a landed coin near the master to him; false once the coin is taken.
local function stillAbout(coin)
    if coin.state == "landed" then
        if not masterPosition then
            masterTransform:GetPosition(masterAt)
            masterPosition = masterAt
        end
        if Vector3.Distance(masterPosition, coin.at) < Rules.Master.PickUpDistance then
            coin.state = "flying"
            coin.script:MoveStraightTo(world.master.object, FlyOffset)
        end
    end
    return coin.state ~= "taken"
end

-- Sends the landed coins near the master to him and forgets taken ones, keeping the others' order.
function Drops.Update(master)
    masterTransform, masterPosition = master, nil
    Lists.Keep(coins, stillAbout)
end

return Drops
