/*
 * Runs Lua chunks against the bound battle classes and checks that scripts can create the objects,
 * call them, hear their events and patch their operations. The fixture fills the script
 * environment first. A test then runs a chunk that builds its objects and leaves counters and
 * flags in Lua globals, steps the engine so that triggers and moves take place, and reads the
 * globals back with Global. Values declared local in a chunk cannot be read that way.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>
#include <vector>

#include "engine/script/LuaEnv.h"
#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptBindings.h"
#include "engine/tween/TweenBindings.h"
#include "src/battle/npcs/NpcBindings.h"
#include "src/battle/npcs/NpcComponents.h"
#include "src/battle/scene/SceneBindings.h"
#include "tests/src/battle/room/RoomFixture.h"

namespace thimbra {
namespace {

// Scripts reach the scene root, the room objects and the NPCs by their native names, and patches replace the
// operations of the patchable ones.
class BattleObjectBindingsTest : public test::WithScriptEnv<test::RoomFixture> {
protected:
    // The order counts: the first three calls register the bindings, ApplyAll puts the registered
    // ones into this environment, and InstallPatchTable adds the Patch table the scripts use.
    BattleObjectBindingsTest() {
        AddBattleSceneScriptBindings();
        AddNpcScriptBindings();
        eng::AddTweenScriptBindings();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
        eng::bind::InstallPatchTable(env_.State());
    }
    // The registry is a single instance that outlives the test, while its patches belong to this
    // Lua state. They are removed here because the state, held by a base class, still exists while
    // this body runs; left in place they would reach into the next test.
    ~BattleObjectBindingsTest() override { eng::bind::PatchRegistry::Instance().RemoveAll(env_.State()); }
};

TEST_F(BattleObjectBindingsTest, EveryPatchableClassOffersItsOperations) {
    for (const char* name : {"AimLineScript", "BattleScript", "CollideScript", "DropItemMoveParabolic", "DropItemMoveStraight",
                             "DropItemScript", "FxStraightDirFly", "FxStraightTargetFly", "TrapScript"}) {
        // Run returns the script's error text, so an empty string means the chunk ran to its end.
        ASSERT_EQ(Run(std::string("n = #Patch.Operations('") + name + "')"), "") << name;
        EXPECT_GT(Global<int>("n"), 0) << name;
    }
}

TEST_F(BattleObjectBindingsTest, AScriptDrivesTheSceneRootAndHearsATrapAndADoor) {
    // The trap and the door are created at the origin and not moved, so the master stands in both
    // from the start.
    AddMaster({0, 0, 0});
    ASSERT_EQ(Run("local root = SceneObject.New('battle')\n"
                  "battle = root:AddComponent('BattleScript')\n"
                  "battle:Init()\n"
                  "same = BattleScript.I == battle\n"
                  "battle:ShakeCamera(Vector3(1, 0, 0), 0.3, 2)\n"
                  "noRoom = battle:GetRoomRoot('scenes/nowhere.scene') == nil\n"
                  "local trapObject = SceneObject.New('trap')\n"
                  "trapObject:AddComponent('BoxCollider').isTrigger = true\n"
                  "trap = trapObject:AddComponent('TrapScript')\n"
                  "trap:Init(0.5); trap:ResizeCube(3, 3)\n"
                  "traps = 0; trap.onCollideMaster:AddListener(function() traps = traps + 1 end)\n"
                  "local doorObject = SceneObject.New('door')\n"
                  "doorObject:AddComponent('BoxCollider')\n"
                  "door = doorObject:AddComponent('DoorScript')\n"
                  "door:Init(true)\n"
                  "doors = 0; door.onTrigger:AddListener(function() doors = doors + 1 end)\n"
                  "room = doorObject:AddComponent('RoomScript')\n"
                  "room.DoorUp = door\n"
                  "up = room:GetDoor(1) == door; none = room:GetDoor(5) == nil"),
              "");
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_TRUE(Global<bool>("noRoom"));
    EXPECT_TRUE(Global<bool>("up"));
    EXPECT_TRUE(Global<bool>("none"));
    // Reports come about half a second apart, so 1.3 s takes in two of them and stops short of a
    // third near 1.5 s.
    StepUntil(1.3f);
    EXPECT_EQ(Global<int>("traps"), 2) << "at ~0.5 and ~1.0";
    EXPECT_EQ(Global<int>("doors"), 2);
}

TEST_F(BattleObjectBindingsTest, PatchesReplaceTheSceneRootTheTrapAndTheDropMoves) {
    AddMaster({0, 0, 0});
    // The patches are installed before the objects are made, and the native calls then land in the
    // Lua functions. The ShakeCamera patch notes its frame argument, the OnTriggerStay patch the
    // name of the object in the trap, and the Update patch returns true, which tells the drop item
    // that its move is over.
    ASSERT_EQ(Run("shakes = {}\n"
                  "Patch.Install('BattleScript', 'ShakeCamera', function(self, dir, range, frame) shakes[#shakes + 1] = frame end)\n"
                  "Patch.Install('TrapScript', 'OnTriggerStay', function(self, other) staying = other.sceneObject.name end)\n"
                  "Patch.Install('DropItemMoveParabolic', 'Update', function(self, dt) return true end)\n"
                  "local battle = SceneObject.New('battle'):AddComponent('BattleScript')\n"
                  "battle:Init(); battle:ShakeCamera(Vector3(0, 0, 1), 1, 4)\n"
                  "local trapObject = SceneObject.New('trap')\n"
                  "trapObject:AddComponent('BoxCollider').isTrigger = true\n"
                  "trapObject:AddComponent('TrapScript'):Init(0)\n"
                  "drop = SceneObject.New('coin'):AddComponent('DropItemScript')\n"
                  "ends = 0; drop.onMoveEnd:AddListener(function() ends = ends + 1 end)\n"
                  "drop:MoveThrow(Vector3(5, 0, 0), 0)"),
              "");
    // The trigger patch needs a physics step and the throw an update; neither happens while the
    // chunk itself runs.
    Step(2);
    // Global is used for single values, so a second chunk copies the table's length and first
    // entry into globals.
    ASSERT_EQ(Run("shakeCount = #shakes; shakeFrame = shakes[1]"), "");
    EXPECT_EQ(Global<int>("shakeCount"), 1);
    EXPECT_EQ(Global<int>("shakeFrame"), 4);
    EXPECT_EQ(Global<std::string>("staying"), "master");
    EXPECT_EQ(Global<int>("ends"), 1) << "the patched step ended the throw at once";
}

TEST_F(BattleObjectBindingsTest, ATrapsAndADoorsEventsCanBeReplacedByScripts) {
    AddMaster({0, 0, 0});
    // Assigning the door's event to the trap drops the trap's own listener and brings in the
    // door's. Clearing the door's event afterwards leaves the trap's new listener in place, so the
    // count of 1 comes from the trap.
    ASSERT_EQ(Run("local trapObject = SceneObject.New('trap')\n"
                  "trapObject:AddComponent('BoxCollider').isTrigger = true\n"
                  "trap = trapObject:AddComponent('TrapScript')\n"
                  "trap:Init(5)\n"
                  "old = 0; new = 0\n"
                  "trap.onCollideMaster:AddListener(function() old = old + 1 end)\n"
                  "local doorObject = SceneObject.New('door')\n"
                  "doorObject:AddComponent('BoxCollider')\n"
                  "door = doorObject:AddComponent('DoorScript')\n"
                  "door.onTrigger:AddListener(function() new = new + 1 end)\n"
                  "trap.onCollideMaster = door.onTrigger\n"
                  "door.onTrigger = nil"),
              "");
    // With an interval of 5 the trap's first report falls at about 5 s, and 5.1 s leaves no time
    // for a second.
    StepUntil(5.1f);
    EXPECT_EQ(Global<int>("old"), 0) << "replaced";
    EXPECT_EQ(Global<int>("new"), 1) << "the trap raised the listener it took over";
}

TEST_F(BattleObjectBindingsTest, AGuardiansHitReachesTheScriptWithTheObjectAndTheContact) {
    // The guardian is the second of two, so it starts on the far side of its circle of radius 2,
    // at x = -2. The monster at x = 2 is half a turn away, about 0.75 s, and is met within the
    // second stepped below.
    AddMonster({2, 0, 0}, 4);
    ASSERT_EQ(Run("local holder = SceneObject.New('holder')\n"
                  "local guardian = SceneObject.New('guardian'):AddComponent('GuardianScript')\n"
                  "guardian:Init(holder.transform)\n"
                  "guardian:StartFunc(1 << Layer.Monster)\n"
                  "guardian.onHit:AddListener(function(object, point, normal) hit = object.name; y = point.y end)\n"
                  "guardian:Rotate(2, 2)"),
              "");
    StepUntil(1);
    EXPECT_EQ(Global<std::string>("hit"), "monster4");
}

TEST_F(BattleObjectBindingsTest, AnNpcZoneAndAWalkingNpcAreDrivenByTheirNames) {
    AddMaster({0, 0, 0});
    // The collider is added before NpcScript because the script looks for its zone when it is
    // added. MoveTo and Stop run in the same chunk, so the moving flag changes without a frame in
    // between.
    ASSERT_EQ(Run("local npcObject = SceneObject.New('npc')\n"
                  "npcObject:AddComponent('BoxCollider').size = Vector3(4, 2, 4)\n"
                  "npc = npcObject:AddComponent('NpcScript')\n"
                  "npc:Init()\n"
                  "talks = 0; npc.onTrigger:AddListener(function() talks = talks + 1 end)\n"
                  "plot = npc:GetPlotNode(nil) == npcObject\n"
                  "walker = SceneObject.New('walker'):AddComponent('NpcMovableScript')\n"
                  "walker:MoveTo(Vector3(0, 0, 4)); moving = walker.InMove; walker:Stop(); stopped = not walker.InMove"),
              "");
    EXPECT_TRUE(Global<bool>("plot"));
    EXPECT_TRUE(Global<bool>("moving"));
    EXPECT_TRUE(Global<bool>("stopped"));
    // The first report comes half a second after Init and the next about as much later, so 1.2 s
    // holds two.
    StepUntil(1.2f);
    EXPECT_EQ(Global<int>("talks"), 2);
}

}  // namespace
}  // namespace thimbra
