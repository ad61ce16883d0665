-- The two rooms: room 1 with its spikes and the door up, room 2 switched on when the master comes through
-- the door, with the pass-through sweep on the camera.
local Rules = require("Battle.Rules")

local Room = {}

Room.Scenes = { "scenes/room1.scene", "scenes/room2.scene" }
Room.Bundles = { "scenes/battle_scene.assetbundle", "scenes/room1_scene.assetbundle", "scenes/room2_scene.assetbundle" }
Room.Entry = { Vector3(0, 0, -10), Vector3(0, 0, 18) }   -- where the master stands when a room begins
Room.Door = Vector3(0, 0, 16.5)                          -- a point just past the door up of room 1
Room.Width = 22

local world
local roots = {}

function Room.Setup(battleWorld)
    world = battleWorld
end

local function setUpTrap(root)
    local trap = root.transform:Find("trap_spikes").sceneObject:GetComponent("TrapScript")
    trap:Init(Rules.Trap.Interval)
    trap:ResizeCube(Rules.Trap.Size, Rules.Trap.Size)
    trap.onCollideMaster:AddListener(function()
        print("battle: trap sprung on the master")
        world.Damage(world.master, Rules.Trap.Damage, "trap")
    end)
end

function Room.Build(battle)
    battle:LoadScene(Room.Scenes[1])
    roots[1] = battle:GetRoomRoot(Room.Scenes[1])
    roots[2] = battle:GetRoomRoot(Room.Scenes[2])
    setUpTrap(roots[1])
    Room.door = roots[1]:GetComponent("RoomScript"):GetDoor(1)
    Room.door:Init(false)
    Room.door.onTrigger:AddListener(function()
        if world.status.room == 1 and Room.doorOpen then world.EnterRoom(2) end
    end)
end

-- The door lets the master through once room 1 is cleared.
function Room.OpenDoor()
    Room.doorOpen = true
    Room.door:Init(true)
    print("battle: door up opened")
end

-- Room 2 comes on and the camera sweeps; room 1 stays under the master until he is through.
function Room.SwitchOn(battle, index)
    roots[index]:SetActive(true)
    local camera = battle.CameraTrans.sceneObject
    local sweep = camera:GetComponent("PassThroughEffect")
    if sweep then sweep:Play() end
    battle:StartShakeCamera(0.2)
end

function Room.SwitchOff(index)
    roots[index]:SetActive(false)
end

return Room
