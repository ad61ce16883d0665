/*
 * Checks that Lua scripts can drive the pawns by their native names, and that a script's patch of
 * an operation is what native callers get too. The fixture applies the bindings to a script
 * environment and adds the Patch table; a test then places objects in the room, runs a script,
 * steps frames and compares script globals with native state. Run returns an error text, so an
 * empty string means that the script went through. Globals stay from one Run to the next, so a
 * later script can sum up what the listeners gathered while frames ran.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/input/InputBindings.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptBindings.h"
#include "engine/tween/TweenBindings.h"
#include "src/base/Config.h"
#include "src/battle/PawnType.h"
#include "src/battle/bullets/BulletBindings.h"
#include "src/battle/bullets/DrawLineParam.h"
#include "src/battle/bullets/LaserParam.h"
#include "src/battle/pawns/PawnBindings.h"
#include "src/battle/pawns/PawnMaterialSet.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PetMoveToDir.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

// Scripts command the master, monsters and the pet by the native names, and patches reach the strategies.
class PawnBindingsTest : public test::WithScriptEnv<test::PawnRoom> {
protected:
    // The Add calls take no environment, so they register first; ApplyAll then hands what is
    // registered to this test's own environment. InstallPatchTable gives its Lua state the Patch
    // table that the scripts below call.
    PawnBindingsTest() {
        AddPawnScriptBindings();
        AddBulletScriptBindings();
        eng::AddInputScriptBindings();
        eng::AddTweenScriptBindings();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
        eng::bind::InstallPatchTable(env_.State());
    }
    // Runs before the base class tears down the environment, so no patch is left holding a
    // function of a Lua state that is gone. The master test relies on it, as it leaves its pusher
    // patch installed.
    ~PawnBindingsTest() override { eng::bind::PatchRegistry::Instance().RemoveAll(env_.State()); }
};

TEST_F(PawnBindingsTest, AScriptMovesAMonsterAndHearsItsEvents) {
    AddWall({0, 1, 1.6f}, {4, 2, 0.2f});
    AddMonster({0, 0, 0}, 10);
    // The wall's near face is at z = 1.5 and the capsule's front starts at 0.5, so the gap is 1.0
    // before the first move and 0.7 before the second. The second 0.3 would still fit, yet it is
    // refused, because the guard keeps a margin ahead of the capsule. The walk then runs along x,
    // beside the wall, for 1 second.
    ASSERT_EQ(Run("m = SceneObject.Find('monster10'):GetComponent('MonsterScript')\n"
                  "ends = {}; moves = 0\n"
                  "m.onMoveEnd:AddListener(function(ended) ends[#ends + 1] = ended end)\n"
                  "m.onMove:AddListener(function(d) moves = moves + 1 end)\n"
                  "m:StartMoveEvent()\n"
                  "moved, hit = m:MonsterCapsuleMove(Vector3(0, 0, 0.3), 1 << Layer.TileWall)\n"
                  "movedAgain, wall = m:MonsterCapsuleMove(Vector3(0, 0, 0.3), 1 << Layer.TileWall)\n"
                  "wallName = wall.sceneObject.name\n"
                  "m:MoveToDir(1, Vector3(1, 0, 0), 2, 1 << Layer.TileWall, false)\n"
                  "radius = m.Radius; walks = m.CurrentMove ~= nil"),
              "");
    EXPECT_TRUE(Global<bool>("moved"));
    EXPECT_FALSE(Global<bool>("movedAgain"));
    EXPECT_EQ(Global<std::string>("wallName"), "wall");
    EXPECT_FLOAT_EQ(Global<float>("radius"), 0.5f);
    EXPECT_TRUE(Global<bool>("walks"));
    StepUntil(1.5f);
    ASSERT_EQ(Run("count = #ends; last = ends[#ends]"), "");
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_TRUE(Global<bool>("last"));
    // StartMoveEvent came before both moves, so the total is 0.3 + 2 x 1 = 2.3 units. Four events
    // fit one for each full 0.5 unit, with 0.3 left over.
    EXPECT_EQ(Global<int>("moves"), 4) << "2.3 units walked with events on";
}

TEST_F(PawnBindingsTest, APatchedStrategyReportsThroughTheMonster) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    // The patch returns Blocked without moving anything, and the monster raises onMoveEnd(false)
    // for it on each frame while keeping the strategy. The walk is given 5 seconds so that it is
    // still under way after the three patched frames and can go on once the patch is removed.
    ASSERT_EQ(Run("m = SceneObject.Find('monster10'):GetComponent('MonsterScript')\n"
                  "blocked = 0\n"
                  "m.onMoveEnd:AddListener(function(ended) if not ended then blocked = blocked + 1 end end)\n"
                  "Patch.Install('MonsterMoveToDir', 'Update', function(self, dt) return MoveResult.Blocked end)\n"
                  "m:MoveToDir(5, Vector3(1, 0, 0), 2, 0, false)"),
              "");
    Step(3);
    EXPECT_EQ(Global<int>("blocked"), 3);
    EXPECT_FLOAT_EQ(PositionOf(monster).x, 0);
    ASSERT_EQ(Run("Patch.Remove('MonsterMoveToDir', 'Update')"), "");
    Step();
    EXPECT_GT(PositionOf(monster).x, 0);
}

TEST_F(PawnBindingsTest, TheMasterIsReachedThroughItsStaticAndItsPusherIsPatchable) {
    MasterScript& master = AddMaster({0, 0, 0});
    // The returned Lua table becomes the pusher's native result, and its blocked field keeps the
    // master at x = 0. The vector starts at 99s, far from the camera target, so the comparison
    // holds only if the call wrote into the vector it was given.
    ASSERT_EQ(Run("master = MasterScript.Master\n"
                  "distance = MasterScript.cameraWallDistance\n"
                  "grounded = master.isGrounded\n"
                  "Patch.Install('PawnPusher', 'TryPush', function(self, position, motion)\n"
                  "  return { pushed = true, blocked = true } end)\n"
                  "flags = master:Move(Vector3(1, 0, 0))\n"
                  "into = Vector3(99, 99, 99); master:GetCameraTargetPosition(into)\n"
                  "sameTarget = into == master:GetCameraTargetPosition()"),
              "");
    EXPECT_TRUE(Global<bool>("sameTarget")) << "the camera target written into a kept vector";
    EXPECT_FLOAT_EQ(Global<float>("distance"), 6);
    EXPECT_TRUE(Global<bool>("grounded"));
    EXPECT_EQ(Global<int>("flags"), 0);
    EXPECT_FLOAT_EQ(PositionOf(master).x, 0) << "the patched push blocked the move";
    // Dispose has to clear the static, since scripts reach the master through it; afterwards they
    // read nil.
    master.Dispose();
    ASSERT_EQ(Run("gone = MasterScript.Master == nil"), "");
    EXPECT_TRUE(Global<bool>("gone"));
}

TEST_F(PawnBindingsTest, SkillMotionsAndThePetAreScriptable) {
    AddMonster({0, 0, 0}, 10);
    AddPet({3, 0, 0});
    // The monster's object carries both PawnScript and MonsterScript: the skill comes from the
    // first and moves the second. AddPet adds no renderer, so SetPuppetMaterial only has to run
    // without an error here. Mask 0 names no layer, so nothing can block the pet's move.
    ASSERT_EQ(Run("m = SceneObject.Find('monster10')\n"
                  "pawn = m:GetComponent('PawnScript')\n"
                  "pawn.onSkillMoveOver:AddListener(function() over = true end)\n"
                  "pawn.Skill:Move(m:GetComponent('MonsterScript'), Vector3(2, 0, 0), 0, 2)\n"
                  "pet = SceneObject.Find('pet'):GetComponent('PetScript')\n"
                  "angles = pet.FollowAngle\n"
                  "pet:SetPuppetMaterial()\n"
                  "petMoved, nothing = pet:PetCapsuleMove(Vector3(0, 0, 1), 0)"),
              "");
    EXPECT_EQ(Global<std::vector<int>>("angles"), (std::vector<int>{150, 210}));
    EXPECT_TRUE(Global<bool>("petMoved"));
    Step(3);
    ASSERT_EQ(Run("done = over == true"), "");
    EXPECT_TRUE(Global<bool>("done"));
}

TEST_F(PawnBindingsTest, AScriptedJoystickSteersTheMasterAndTweensRunFromScripts) {
    MasterScript& master = AddMaster({0, 0, 0});
    // Sixteen frames of input at 1/16 second last one second, so the stick is still pushed when
    // the master is checked at 0.75. The fall waits 0.25 second and takes 1, so it lands at 1.25.
    // The scale tween gets 4 seconds so that it is unfinished when it is killed at 1.5.
    ASSERT_EQ(Run("stick = SceneObject.New('stick'):AddComponent('Joystick')\n"
                  "stick.speed = 4\n"
                  "attached = stick:SetTarget(MasterScript.Master)\n"
                  "frames = {}\n"
                  "for i = 1, 16 do frames[i] = { direction = Vector2(1, 0), magnitude = 1 } end\n"
                  "stick:PlayScript(frames)\n"
                  "box = SceneObject.New('box')\n"
                  "box.transform.position = Vector3(0, 4, 0)\n"
                  "fall = Tweens.MoveY(box.transform, 0, 1, Ease.OutCubic):SetDelay(0.25)\n"
                  "fall:OnComplete(function() landed = Time.time end)\n"
                  "spin = Tweens.Scale(box.transform, Vector3(2, 2, 2), 4)"),
              "");
    EXPECT_TRUE(Global<bool>("attached"));
    StepUntil(0.75f);
    EXPECT_GT(PositionOf(master).x, 2) << "pushed right, the master walks right";
    ASSERT_EQ(Run("y = box.transform.position.y"), "");
    // At 0.75 the delay has used 0.25, so the fall is at 0.5: half = 1 - 0.5^3 = 0.875, and y = 4
    // x 0.125 = 0.5.
    const float half = 1 - std::pow(1 - 0.5f, 3.0f);  // out-cubic halfway through
    EXPECT_NEAR(Global<float>("y"), 4 * (1 - half), 1e-4f);
    StepUntil(1.5f);
    ASSERT_EQ(Run("yEnd = box.transform.position.y; killed = spin:Kill(true); scale = box.transform.localScale.x;"
                  "active = spin.isActive"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("yEnd"), 0);
    EXPECT_NEAR(Global<float>("landed"), 1.25f, kDt + 1e-4f);
    EXPECT_TRUE(Global<bool>("killed"));
    EXPECT_FLOAT_EQ(Global<float>("scale"), 2) << "killed with completing: at its end";
    EXPECT_FALSE(Global<bool>("active"));
}

// The pawn code writes rim light and dissolve into each renderer's own material; a script holding the pawn's
// object reaches that same material through its renderer, and what it writes is what the pawn code reads.
TEST_F(PawnBindingsTest, AScriptReadsAndSetsThePawnsMaterialThroughItsRenderer) {
    auto character = std::make_shared<eng::Material>(*eng::Shader::Find(PawnMaterialSet::kShaderName), "body");
    eng::SceneObject& object = Spawn("pawn");
    auto& body = object.AddComponent<eng::SkinnedMeshRenderer>();
    body.SetSharedMaterial(character);
    auto& pawn = object.AddComponent<PawnScript>();
    pawn.Init(0.5f);
    pawn.AppearDissolve(2);
    pawn.ShowHitFlash();
    // Eight frames in, the 2-second dissolve and the thirteen-frame flash are both still running.
    // No frame is stepped between here and the checks on own, so neither effect can write over
    // what the script sets.
    StepUntil(0.5f);
    const eng::Material& own = *body.GetMaterial();
    const float nativeRate = own.GetFloat("_DissolveRate");
    const eng::Color nativeRim = own.GetColor("_RimColor");

    ASSERT_EQ(Run("local renderer = SceneObject.Find('pawn'):GetComponent('Renderer')\n"
                  "kind = renderer.typeName\n"
                  "local material = renderer.material\n"
                  "shader = material.shaderName\n"
                  "rate = material:GetFloat('_DissolveRate'); rim = material:GetColor('_RimColor')\n"
                  "material:SetColor('_RimColor', Color(1, 0, 0, 1))\n"
                  "material:SetFloat('_DissolveRate', 0.75)\n"
                  "same = renderer.material == material"),
              "");
    EXPECT_EQ(Global<std::string>("kind"), "SkinnedMeshRenderer");
    EXPECT_EQ(Global<std::string>("shader"), PawnMaterialSet::kShaderName);
    EXPECT_FLOAT_EQ(Global<float>("rate"), nativeRate);
    EXPECT_EQ(Global<eng::Color>("rim"), nativeRim);
    EXPECT_TRUE(Global<bool>("same")) << "the own copy is made once";
    EXPECT_EQ(own.GetColor("_RimColor"), eng::Color::Red());
    EXPECT_FLOAT_EQ(own.GetFloat("_DissolveRate"), 0.75f);
    EXPECT_FLOAT_EQ(character->GetFloat("_DissolveRate"), 0) << "the shared material is left alone";
    pawn.ResetDeadDissolve();
    ASSERT_EQ(Run("rate = SceneObject.Find('pawn'):GetComponent('SkinnedMeshRenderer').material:GetFloat('_DissolveRate')"), "");
    EXPECT_FLOAT_EQ(Global<float>("rate"), 0) << "the pawn code's write reaches the script";
}

// The constants, records and the pet's straight walk: a script's patch of each operation is what native
// callers get, and removing it brings the body back.
TEST_F(PawnBindingsTest, PatchesOfTheSmallClassesReachTheirNativeCallers) {
    PetScript& pet = AddPet({0, 0, 0});
    // Built directly and not through the pet's MoveToDir, so that the last case can call Update
    // itself with a step of 0.5 second.
    PetMoveToDir walk(pet, {1, 0, 0}, 2, 0);
    const LaserParam noRadius{.Time = 1, .Length = 6};
    DrawLineParam line;
    line.DrawTime = 2;
    line.DrawDis = 10;
    // In each row the patched value differs from the body's, so the result tells which of the two
    // ran. HitRadius gives 6 / 4 = 1.5 patched and 0.4 from the body, as no radius is set;
    // DrawSpeed gives 10 patched and 10 / 2 = 5 from the body.
    const struct {
        const char* className;
        const char* operation;
        const char* replacement;
        std::function<float()> call;
        float patched;
        float body;
    } cases[] = {
        {"Config", "Debug", "function() return true end", [] { return float(Config::Debug()); }, 1, 0},
        {"PawnType", "IsPlayer", "function(kind) return kind == 'Pet' end",
         [] { return float(PawnType::IsPlayer(PawnType::Pet)); }, 1, 0},
        {"PawnType", "IsDestruction", "function(kind) return true end",
         [] { return float(PawnType::IsDestruction(PawnType::Monster)); }, 1, 0},
        {"LaserParam", "HitRadius", "function(self) return self.Length / 4 end", [&] { return noRadius.HitRadius(); },
         1.5f, 0.4f},
        {"DrawLineParam", "DrawSpeed", "function(self) return self.DrawDis end", [&] { return line.DrawSpeed(); }, 10, 5},
        // The walk's step: the patched one leaves the pet where it is, the body walks 2 x 0.5.
        {"PetMoveToDir", "Update", "function(self, dt) return MoveResult.None end",
         [&] { return walk.Update(0.5f), PositionOf(pet).x; }, 0, 1},
    };
    for (const auto& c : cases) {
        const std::string slot = std::string("'") + c.className + "', '" + c.operation + "'";
        ASSERT_EQ(Run("Patch.Install(" + slot + ", " + c.replacement + ")"), "") << c.className;
        // The patched call has to come first: the walk's native step leaves the pet at x = 1, and
        // the 0 expected here could not be seen after that.
        EXPECT_FLOAT_EQ(c.call(), c.patched) << c.className << "." << c.operation << " patched";
        ASSERT_EQ(Run("Patch.Remove(" + slot + ")"), "");
        EXPECT_NEAR(c.call(), c.body, 1e-4f) << c.className << "." << c.operation << " after the patch";
    }
}

// The pet's straight walk goes on against a wall until its time runs out, then ends the move once.
TEST_F(PawnBindingsTest, ThePetWalksStraightUntilItsTimeRunsOut) {
    AddWall({3, 1, 0}, {0.2f, 2, 4});
    PetScript& pet = AddPet({0, 0, 0});
    // Without the wall, 1.5 seconds at 2 units a second would end at x = 3. With it, the capsule's
    // radius of 0.5 leaves room up to 2.9 - 0.5 = 2.4. The direction also points upwards, to show
    // that the walk drops its height.
    ASSERT_EQ(Run("ends = 0\n"
                  "pet = SceneObject.Find('pet'):GetComponent('PetScript')\n"
                  "pet.onMoveEnd:AddListener(function() ends = ends + 1 end)\n"
                  "pet:MoveToDir(1.5, Vector3(1, 0.5, 0), 2, 1 << Layer.TileWall)\n"
                  "walking = pet.CurrentMove ~= nil"),
              "");
    EXPECT_TRUE(Global<bool>("walking"));
    StepUntil(0.5f);
    EXPECT_NEAR(PositionOf(pet).x, 1, 0.15f) << "2 units a second";
    EXPECT_FLOAT_EQ(PositionOf(pet).y, 0) << "the walk is level";
    StepUntil(2);
    EXPECT_LT(PositionOf(pet).x, 2.4f) << "the wall (its face at 2.9) stops the pet";
    EXPECT_GT(PositionOf(pet).x, 1.5f);
    ASSERT_EQ(Run("count = ends; walking = pet.CurrentMove ~= nil"), "");
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_FALSE(Global<bool>("walking"));
}

TEST_F(PawnBindingsTest, EveryPatchableClassOffersItsOperations) {
    // The loop keeps only the number of operations per class, so a failure tells how many classes
    // came back empty, not which. For MasterScript the check is a lower bound, so adding
    // operations does not break it.
    ASSERT_EQ(Run("ops = {}\n"
                  "for _, class in ipairs({'MasterMoveRepulsed', 'MonsterAnim', 'MonsterJumpToDir',\n"
                  "    'MonsterMoveNavigation', 'MonsterMoveRepulsed', 'MonsterMoveSineToDir', 'MonsterMoveToDir',\n"
                  "    'MonsterMoveToTarget', 'MonsterScript', 'PawnPusher', 'PawnSkill', 'PetAnim', 'PetScript'}) do\n"
                  "  ops[#ops + 1] = #Patch.Operations(class)\n"
                  "end\n"
                  "empty = 0\n"
                  "for _, n in ipairs(ops) do if n == 0 then empty = empty + 1 end end\n"
                  "masterOps = #Patch.Operations('MasterScript')"),
              "");
    EXPECT_EQ(Global<int>("empty"), 0);
    EXPECT_GE(Global<int>("masterOps"), 20);
}

}  // namespace
}  // namespace thimbra
