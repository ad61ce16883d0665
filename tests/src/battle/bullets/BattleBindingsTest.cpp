/*
 * Runs Lua snippets against a battle room to show that scripts can create and steer pawns, bullets
 * and beams, listen to their events and replace native methods. A snippet stores its findings in
 * Lua globals, which the test then reads with Global; Run returns the error text, so an empty
 * string means success. Objects only move when the test steps the room, so checks on flight and
 * hits come after a step.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/bullets/BulletBindings.h"
#include "engine/script/ScriptBindings.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/PatchSlot.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

// Scripts drive pawns, bullets and beams through the same names as the native code.
class BattleBindingsTest : public test::WithScriptEnv<test::BattleRoom> {
protected:
    // The bullet bindings are added before ApplyAll so that they are part of what it applies to
    // this Lua state. The patch table comes last and gives scripts the Patch functions used below.
    BattleBindingsTest() {
        AddBulletScriptBindings();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
        eng::bind::InstallPatchTable(env_.State());
    }
    // The patch registry is a singleton and outlives the fixture, while its entries belong to this
    // Lua state. They have to be removed here, since this body runs before the base class members,
    // env_ among them, are destroyed.
    ~BattleBindingsTest() override { eng::bind::PatchRegistry::Instance().RemoveAll(env_.State()); }


};

TEST_F(BattleBindingsTest, AScriptFiresABulletAtAPawnAndHearsTheHit) {
    AddPawn({0, 1, 4}, 21);
    ASSERT_EQ(Run("bullet = SceneObject.New('bullet')\n"
                  "bullet.transform.position = Vector3(0, 1, 0)\n"
                  "b = bullet:AddComponent('BulletScript')\n"
                  "hits = {}; ends = 0\n"
                  "b.onHit:AddListener(function(info) hits[#hits + 1] = info.PawnID; pierce = info.PierceCount end)\n"
                  "b.onMoveEnd:AddListener(function(p) ends = ends + 1 end)\n"
                  "b:Init({ ID = 3, FlyType = 1, Speed = 8, Direction = Vector3(0, 0, 1), MaxDistance = 20,\n"
                  "         TargetLayerMask = 1 << Layer.Monster })\n"
                  "id = b.ID; radius = b.Radius"),
              "");
    EXPECT_EQ(Global<int>("id"), 3);
    // The table passed to Init has no radius, so this is the default: fields left out keep their
    // preset values.
    EXPECT_FLOAT_EQ(Global<float>("radius"), 0.4f);
    // At speed 8 the bullet needs about half a second for the 4 units to the pawn.
    StepUntil(1);
    ASSERT_EQ(Run("count = #hits; first = hits[1]"), "");
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_EQ(Global<int>("first"), 21);
    EXPECT_GE(Global<int>("ends"), 1);
}

TEST_F(BattleBindingsTest, TheFlightTypeCrossesAsItsNumber) {
    // The number 14 is stored and read back unchanged, but Init finds no flight for it and leaves
    // Fly nil. With 5 the same bullet does get one, so a script should test Fly and not rely on
    // Init raising an error.
    ASSERT_EQ(Run("b = SceneObject.New('bullet'):AddComponent('BulletScript')\n"
                  "p = BulletScriptParam(); before = p.FlyType\n"
                  "p.FlyType = 14; after = p.FlyType; b:Init(p); unknownFlies = b.Fly ~= nil\n"
                  "b:Init({ FlyType = 5, MaxDistance = 4 }); laserFlies = b.Fly ~= nil"),
              "");
    EXPECT_EQ(Global<int>("before"), 0);
    EXPECT_EQ(Global<int>("after"), 14);
    EXPECT_FALSE(Global<bool>("unknownFlies"));
    EXPECT_TRUE(Global<bool>("laserFlies"));
    EXPECT_NE(Run("b:Init({ FlyType = 1.5 })"), "") << "a number that is not an integer is refused";
}

TEST_F(BattleBindingsTest, PatchesReplaceBulletAndFlightOperations) {
    // A patch runs in place of the native method, not beside it. The replaced Stop therefore only
    // counts, and the replaced Update moves nothing.
    ASSERT_EQ(Run("bullet = SceneObject.New('bullet')\n"
                  "b = bullet:AddComponent('BulletScript')\n"
                  "stops = 0; updates = 0\n"
                  "Patch.Install('BulletScript', 'Stop', function(self) stops = stops + 1 end)\n"
                  "Patch.Install('BulletStraightFly', 'Update', function(self) updates = updates + 1 end)\n"
                  "b:Init({ FlyType = 1, Speed = 8, Direction = Vector3(0, 0, 1), MaxDistance = 20 })\n"
                  "b:Stop()"),
              "");
    Step(3);
    EXPECT_EQ(Global<int>("stops"), 1);
    // One call for each of the three steps.
    EXPECT_EQ(Global<int>("updates"), 3);
    ASSERT_EQ(Run("z = bullet.transform.position.z; flying = b.Fly ~= nil"), "");
    EXPECT_EQ(Global<float>("z"), 0) << "the patched flight did not move";
    EXPECT_TRUE(Global<bool>("flying")) << "the patched Stop kept the flight";
}

TEST_F(BattleBindingsTest, AFlightsUpdateAndPassRaiseOnItsBullet) {
    ASSERT_EQ(Run("bullet = SceneObject.New('bullet')\n"
                  "b = bullet:AddComponent('BulletScript')\n"
                  "ends = 0\n"
                  "b.onMoveEnd:AddListener(function(p) ends = ends + 1 end)\n"
                  "b:Init({ FlyType = 1, Speed = 16, Direction = Vector3(0, 0, 1), MaxDistance = 0.5 })"),
              "");
    Step();  // one unit, beyond the distance
    // Calling Update by hand moves the bullet by one more frame. Speed 16 covered one unit in the
    // first step, so the second brings z to 2 and raises the move end again. The next Init keeps
    // the listener, so the count goes on from 2 to 3 when Pass ends the arc.
    ASSERT_EQ(Run("b.Fly:Update(); z = bullet.transform.position.z; afterUpdate = ends\n"
                  "b:Init({ FlyType = 2, Speed = 8, TargetPosition = Vector3(0, 0, 10), MaxDistance = 20 })\n"
                  "b.Fly:Pass(Vector3(1, 0, 0)); afterPass = ends"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("z"), 2) << "a step of the frame's delta time";
    EXPECT_EQ(Global<int>("afterUpdate"), 2);
    EXPECT_EQ(Global<int>("afterPass"), 3) << "an arc cannot pass: move end";
}

TEST_F(BattleBindingsTest, PawnFieldsEventsAndPatchesReachScripts) {
    PawnScript& pawn = AddPawn({0, 0, 0}, 5);
    eng::SceneObject& muzzle = Spawn("muzzle", &pawn.GetTransform());
    // The pawn stands at the origin, so the local height of 2 is also the world height that
    // GetAttackPosition(4) has to return.
    muzzle.GetTransform().SetLocalPosition({0, 2, 0});
    pawn.Muzzles[4] = &muzzle;
    // Stands 1 unit away, inside the radius of 3. The asking pawn has a matching layer too but is
    // left out of its own result.
    AddPawn({1, 0, 0}, 6);
    // The scene object is found by the name it got from its first ID. GetPosition is patched last,
    // so the answers before it come from the native code.
    ASSERT_EQ(Run("pawn = PawnTool.GetPawnScriptFromHitNode(SceneObject.Find('Monster5').transform)\n"
                  "kind = pawn.PawnType; pawn.PawnID = 50\n"
                  "around = pawn:CheckRoundHit(3, 1 << Layer.Monster)\n"
                  "y = pawn:GetAttackPosition(4).y\n"
                  "pawn.onAnimHit:AddListener(function(name) heard = name end)\n"
                  "Patch.Install('PawnScript', 'GetPosition', function(self) return Vector3(7, 7, 7) end)\n"
                  "patched = pawn:GetPosition().x"),
              "");
    EXPECT_EQ(Global<std::string>("kind"), "Monster");
    // The script changed the native object itself, not a copy.
    EXPECT_EQ(pawn.PawnID, 50);
    EXPECT_EQ(Global<std::vector<int>>("around"), (std::vector<int>{6}));
    EXPECT_FLOAT_EQ(Global<float>("y"), 2);
    EXPECT_FLOAT_EQ(Global<float>("patched"), 7);
    // Raised from native code, and heard by the function that the script added.
    pawn.AnimHit("Muzzle4");
    EXPECT_EQ(Global<std::string>("heard"), "Muzzle4");
}

TEST_F(BattleBindingsTest, PatchesReplaceRaycastToolQueriesUntilRemoved) {
    eng::CapsuleCollider& capsule = Spawn("probe").AddComponent<eng::CapsuleCollider>();
    const eng::Vector3 from{0, 0, -40}, to{0, 0, -30};  // open floor: nothing between the points
    // Without a patch the answer is false, so a true further down can come only from the script.
    ASSERT_FALSE(RaycastTool::CheckHitFromTo(from, to, -1));
    ASSERT_EQ(Run("Patch.Install('RaycastTool', 'CheckHitFromTo', function(a, b, mask) lastMask = mask; return true end)\n"
                  "Patch.Install('RaycastTool', 'CapsuleCast', function(c, dir, dis, mask) return dis > 1 end)"),
              "");
    // These are plain native calls: a patch also applies to callers that know nothing of scripts,
    // and the arguments reach it unchanged.
    EXPECT_TRUE(RaycastTool::CheckHitFromTo(from, to, 12));
    EXPECT_EQ(Global<int>("lastMask"), 12);
    EXPECT_TRUE(RaycastTool::CapsuleCast(capsule, {0, 0, 1}, 2, -1));
    // The lengths 2 and 0.5 lie on either side of the 1 in the patch, which shows that its answer
    // is used each time.
    EXPECT_FALSE(RaycastTool::CapsuleCast(capsule, {0, 0, 1}, 0.5f, -1));
    ASSERT_EQ(Run("Patch.Remove('RaycastTool', 'CheckHitFromTo')"), "");
    // Once the patch is removed, the native query answers again.
    EXPECT_FALSE(RaycastTool::CheckHitFromTo(from, to, 12));
}

TEST_F(BattleBindingsTest, BeamsTakeTheirParametersAsTables) {
    AddPawn({0, 1, 3}, 9);
    StepUntil(1);
    // The laser takes a plain table and the line a DrawLineParam object; nil is accepted for the
    // three objects that the line does not get. The listener of the line is added after Init and
    // still hears the hit, because that comes with the next step.
    ASSERT_EQ(Run("muzzle = SceneObject.New('muzzle'); muzzle.transform.position = Vector3(0, 1, 0)\n"
                  "laser = SceneObject.New('laser'):AddComponent('LaserScript')\n"
                  "laser.onHit:AddListener(function(id, point, normal) seen = id end)\n"
                  "laser:Init(muzzle, SceneObject.New('fx'), { Time = 2, Length = 5, TargetLayerMask = 1 << Layer.Monster })\n"
                  "radius = laser.Param.Radius\n"
                  "line = SceneObject.New('line'):AddComponent('DrawLineScript')\n"
                  "p = DrawLineParam(); p.Origin = Vector3(0, 1, 6); p.Dir = Vector3(0, 0, 1)\n"
                  "p.DrawTime = 1; p.DrawDis = 1; p.TargetLayerMask = 1 << Layer.Monster\n"
                  "line:Init(muzzle, nil, nil, nil, p)\n"
                  "line.onHit:AddListener(function(id) lineSeen = id end)"),
              "");
    // The radius is missing from the table, so the default is used, as with bullets.
    EXPECT_FLOAT_EQ(Global<float>("radius"), 0.4f);
    Step();
    EXPECT_EQ(Global<int>("seen"), 9);
    EXPECT_EQ(Global<int>("lineSeen"), 9);
}

}  // namespace
}  // namespace thimbra
