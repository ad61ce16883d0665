/*
 * Pins down, frame by frame, what a pawn shows and raises: rim flashes, scale pulses, dissolves,
 * round hits, muzzles, weapons and animation events. The visual tests start an effect on a pawn,
 * step the clock and read the values back from the renderer's own material, while the shared
 * material serves as the untouched reference. A started effect writes nothing until the next
 * frame, so a Step comes before the first check of a flash. Frames last 1/16 second, which is
 * exact in binary, so counts of frames turn into exact times.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationEventReceivers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/battle/pawns/PawnDissolve.h"
#include "src/battle/pawns/PawnHitFlash.h"
#include "src/battle/pawns/PawnMaterialSet.h"
#include "src/battle/pawns/PawnTool.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

using eng::Color;
using eng::Vector3;

class PawnScriptTest : public test::BattleRoom {
protected:
    // The result of Find is dereferenced, so the character shader must be registered by the time a
    // fixture is built.
    PawnScriptTest()
        : character(std::make_shared<eng::Material>(*eng::Shader::Find(PawnMaterialSet::kShaderName), "body")) {}

    // A pawn whose body (a skinned mesh) and weapon (a mesh, on a child) use the shared character material.
    PawnScript& MakeDrawnPawn() {
        eng::SceneObject& object = Spawn("pawn");
        object.AddComponent<eng::SkinnedMeshRenderer>().SetSharedMaterial(character);
        eng::SceneObject& weapon = Spawn("weapon", &object.GetTransform());
        weapon.AddComponent<eng::MeshRenderer>().SetSharedMaterial(character);
        auto& pawn = object.AddComponent<PawnScript>();
        pawn.Init(0.5f);
        return pawn;
    }
    // GetMaterial gives the renderer's own copy, the one the effects write to. Reading the shared
    // material here would show none of their changes.
    static eng::Material& BodyMaterial(PawnScript& pawn) {
        return *pawn.Owner().GetComponent<eng::SkinnedMeshRenderer>()->GetMaterial();
    }
    // The defaulted comparison is exact, floats included. That works because the flashes write
    // plain colours and whole powers.
    struct Rim {
        Color color;
        float power;
        bool operator==(const Rim&) const = default;
    };
    static Rim RimOf(PawnScript& pawn) {
        const eng::Material& material = BodyMaterial(pawn);
        return {material.GetColor("_RimColor"), material.GetFloat("_RimPower")};
    }

    std::shared_ptr<eng::Material> character;
};

const Color kWhite = Color::White();
const Color kBlack = Color::Black();
const Color kRed = Color::Red();

TEST_F(PawnScriptTest, HitFlashRunsThirteenFramesAndRestartsFromFrameZero) {
    PawnScript& pawn = MakeDrawnPawn();
    // The flash counts frames 0 to 12: white for 0 to 5, black from 6, and at 12 white again with
    // power 0, which ends it. Restarted after frame 8, it has to go back to white; had it run on,
    // frame 9 would still be black.
    pawn.ShowHitFlash();
    Step();
    EXPECT_EQ(RimOf(pawn), (Rim{kWhite, 1}));
    Step(6);
    EXPECT_EQ(RimOf(pawn), (Rim{kBlack, 1})) << "frame 6";
    Step(2);  // frames 7 and 8
    pawn.ShowHitFlash();
    Step();
    EXPECT_EQ(RimOf(pawn), (Rim{kWhite, 1})) << "white at once";
    Step(5);
    EXPECT_EQ(RimOf(pawn), (Rim{kWhite, 1}));
    Step();
    EXPECT_EQ(RimOf(pawn), (Rim{kBlack, 1})) << "six frames later";
    Step(5);
    EXPECT_FALSE(pawn.HitFlash()->IsOver());
    Step();
    EXPECT_EQ(RimOf(pawn), (Rim{kWhite, 0})) << "off six frames after that";
    EXPECT_TRUE(pawn.HitFlash()->IsOver());
    EXPECT_EQ(character->GetFloat("_RimPower"), 0) << "the shared material is never touched";
    EXPECT_EQ(pawn.Owner().GetTransform().Find("weapon")->Owner().GetComponent<eng::MeshRenderer>()
                  ->GetMaterial()->GetColor("_RimColor"), kWhite);
}

TEST_F(PawnScriptTest, HitScalePulsesAroundTheScaleAtInit) {
    PawnScript& pawn = MakeDrawnPawn();
    pawn.GetTransform().SetLocalScale({2, 2, 2});
    // Init takes the current scale as the base, so it is called again after the scale is set to 2.
    // The pulse then gives 2 x 1.1 = 2.2 for three frames, 2 x 1.3 = 2.6 for three, 2.2 for three
    // more, and 2 from there on.
    pawn.Init(0.5f);
    pawn.ShowHitFlashAndScale();
    const float expected[] = {2.2f, 2.2f, 2.2f, 2.6f, 2.6f, 2.6f, 2.2f, 2.2f, 2.2f, 2, 2};
    for (float scale : expected) {
        Step();
        EXPECT_FLOAT_EQ(pawn.GetTransform().LocalScale().x, scale);
    }
}

TEST_F(PawnScriptTest, WaitDeadFlashCyclesSixFramesAndHoldsTheOtherFeedback) {
    PawnScript& pawn = MakeDrawnPawn();
    eng::SceneObject& marker = Spawn("marker", &pawn.GetTransform());
    pawn.FixedRotation = &marker;
    pawn.ShowWaitDeadFlash();
    pawn.ShowWaitDeadFlash();  // a second call changes nothing
    // One cycle is off, red at power 1, 2 and 3, then off twice. The last two entries are frames 0
    // and 1 of the second cycle, so the step after the loop lands on frame 2 and must show red at
    // power 2.
    const Rim expected[] = {{kWhite, 0}, {kRed, 1}, {kRed, 2}, {kRed, 3}, {kWhite, 0}, {kWhite, 0},
                            {kWhite, 0}, {kRed, 1}};
    for (const Rim& rim : expected) {
        Step();
        EXPECT_EQ(RimOf(pawn), rim);
    }
    pawn.ShowHitFlash();
    pawn.GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_EQ(RimOf(pawn), (Rim{kRed, 2})) << "the hit flash shows nothing while waiting to die";
    EXPECT_FALSE(eng::ApproxEqual(marker.GetTransform().Rotation(), eng::Quaternion::Identity()))
        << "the fixed rotation is no longer held";
    // Dispose drops the effect and puts the rim back, but the object and its renderer remain, so
    // the material can still be read.
    pawn.Dispose();
    EXPECT_EQ(pawn.WaitDeadFlash(), nullptr);
    EXPECT_EQ(RimOf(pawn), (Rim{kWhite, 0}));
}

TEST_F(PawnScriptTest, FixedRotationIsHeldUprightEveryFrame) {
    PawnScript& pawn = MakeDrawnPawn();
    eng::SceneObject& marker = Spawn("marker", &pawn.GetTransform());
    pawn.FixedRotation = &marker;
    pawn.GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_TRUE(eng::ApproxEqual(marker.GetTransform().Rotation(), eng::Quaternion::Identity()));
}

TEST_F(PawnScriptTest, AppearDissolveTakesItsTimeOrOneSecond) {
    struct Case {
        float time;
        int framesToWhole;  // frames of 1/16 s until the rate written is 0
    };
    // Zero and negative times both mean one second, 16 frames; 0.5 second takes 8. The end is
    // noticed only on the frame after the rate has gone below 0: with 8 frames the rate is 0 at
    // frame 8, negative at frame 9, and the dissolve stops at frame 10.
    for (Case c : {Case{0, 16}, Case{0.5f, 8}, Case{-1, 16}}) {
        PawnScript& pawn = MakeDrawnPawn();
        pawn.AppearDissolve(c.time);
        EXPECT_FALSE(BodyMaterial(pawn).IsPassEnabled(PawnMaterialSet::kOutlinePass));
        Step(c.framesToWhole);
        EXPECT_FLOAT_EQ(BodyMaterial(pawn).GetFloat("_DissolveRate"), 0) << c.time;
        Step();
        EXPECT_LT(BodyMaterial(pawn).GetFloat("_DissolveRate"), 0) << "the last value may pass the end";
        EXPECT_TRUE(pawn.Dissolve()->IsRunning());
        Step();
        EXPECT_FALSE(pawn.Dissolve()->IsRunning());
        EXPECT_FALSE(BodyMaterial(pawn).IsPassEnabled(PawnMaterialSet::kOutlinePass)) << "the outline stays off";
    }
}

TEST_F(PawnScriptTest, DeadDissolveWaitsOneSecondThenTakesOneAndAHalf) {
    PawnScript& pawn = MakeDrawnPawn();
    eng::SceneObject& shadow = Spawn("shadow", &pawn.GetTransform());
    pawn.Shadow = &shadow;
    pawn.Init(0.5f);
    EXPECT_EQ(BodyMaterial(pawn).GetFloat("_EdgeWidth"), 0.02f);
    pawn.DeadDissolve();
    EXPECT_FALSE(shadow.ActiveSelf());
    StepUntil(1 - kDt);
    EXPECT_FALSE(pawn.Dissolve()->IsRunning());
    StepUntil(1);
    EXPECT_TRUE(pawn.Dissolve()->IsRunning());
    EXPECT_FALSE(BodyMaterial(pawn).IsPassEnabled(PawnMaterialSet::kOutlinePass));
    StepUntil(2.5f);
    // One frame changes the rate by 0.0625 / 1.5, about 0.042, so the tolerance allows for one
    // frame more or less at the end.
    EXPECT_NEAR(BodyMaterial(pawn).GetFloat("_DissolveRate"), 1, 0.05f);
    StepUntil(2.75f);
    EXPECT_FALSE(pawn.Dissolve()->IsRunning());
}

TEST_F(PawnScriptTest, ResetDeadDissolveCancelsTheWaitingDeathAndKeepsTheShadowHidden) {
    PawnScript& pawn = MakeDrawnPawn();
    eng::SceneObject& shadow = Spawn("shadow", &pawn.GetTransform());
    pawn.Shadow = &shadow;
    pawn.DeadDissolve();
    StepUntil(0.5f);
    pawn.ResetDeadDissolve();
    // An uncancelled death would have started at 1 second and ended at 2.5, so by 3 it would show
    // in the rate and the outline.
    StepUntil(3);
    EXPECT_FALSE(pawn.Dissolve()->IsRunning());
    EXPECT_EQ(BodyMaterial(pawn).GetFloat("_DissolveRate"), 0);
    EXPECT_TRUE(BodyMaterial(pawn).IsPassEnabled(PawnMaterialSet::kOutlinePass));
    EXPECT_FALSE(shadow.ActiveSelf());
}

TEST_F(PawnScriptTest, RenderersWithAnotherShaderAreLeftAlone) {
    const eng::Shader& other = eng::Shader::Register("Test/Unlit", {{"Base"}, {}, 2000, true});
    eng::SceneObject& object = Spawn("pawn");
    auto& renderer = object.AddComponent<eng::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<eng::Material>(other));
    object.AddComponent<eng::MeshRenderer>();  // no material at all
    auto& pawn = object.AddComponent<PawnScript>();
    pawn.Init(0.5f);
    pawn.ShowHitFlash();
    Step();
    // Asked through IsMaterialInstance and SharedMaterial because GetMaterial would itself make
    // the own copy whose absence is checked here.
    EXPECT_FALSE(renderer.IsMaterialInstance(0));
    EXPECT_FALSE(renderer.SharedMaterial()->HasProperty("_RimPower"));
}

TEST_F(PawnScriptTest, CheckRoundHitListsOthersOncePerColliderButNeverItself) {
    PawnScript& self = AddPawn({0, 0, 0}, 1);
    PawnScript& twoBodies = AddPawn({1, 0, 0}, 2);
    twoBodies.Owner().AddComponent<eng::SphereCollider>().SetRadius(0.2f);
    AddPawn({0, 0, 1.5f}, 3);
    AddPawn({10, 0, 0}, 4);
    AddMaster({-1, 0, 0}, 5);
    AddBox({0, 0, -1}, {1, 1, 1}, Layer::Monster);  // a collider without a pawn
    const int mask = kMonsters | (1 << Layer::Player);
    std::vector<int> ids = self.CheckRoundHit(2, mask);
    std::sort(ids.begin(), ids.end());
    // Pawn 2 appears twice because it has two colliders in range. Pawn 4 is too far away, the box
    // has no pawn to report, and pawn 1 leaves itself out. The ids are sorted first, so the test
    // does not depend on the order of the hits.
    EXPECT_EQ(ids, (std::vector<int>{2, 2, 3, 5}));
    EXPECT_TRUE(self.CheckRoundHit(0.2f, mask).empty());
}

TEST_F(PawnScriptTest, HitNodeRuleLooksForChaOnlyOnThePlayerLayer) {
    PawnScript& master = AddMaster({0, 0, 0}, 5);
    eng::Transform& body = *master.GetTransform().Parent();
    EXPECT_EQ(PawnTool::GetPawnScriptFromHitNode(&body), &master);
    PawnScript& monster = AddPawn({3, 0, 0}, 6);
    EXPECT_EQ(PawnTool::GetPawnScriptFromHitNode(&monster.GetTransform()), &monster);
    // The same node now fails although it still carries its PawnScript: on the Player layer the
    // pawn is looked for on a child named "cha", on the Monster layer on the node itself.
    monster.Owner().SetLayer(Layer::Player);
    EXPECT_EQ(PawnTool::GetPawnScriptFromHitNode(&monster.GetTransform()), nullptr) << "no cha child";
    EXPECT_EQ(PawnTool::GetPawnScriptFromHitNode(nullptr), nullptr);
}

TEST_F(PawnScriptTest, MuzzlesFromATemplateAndTheirFallbacks) {
    std::string error;
    auto pawnTemplate = eng::Template::Parse(R"({"name": "pawn", "position": [1, 0, 2], "rotation": [0, 90, 0],
        "components": [{"type": "PawnScript", "PawnType": "Monster", "PawnID": 12, "Muzzle": "gun",
                        "Muzzle3": "body/claw", "Weapon": ["body/sword", "body/axe"]}],
        "children": [{"name": "gun", "position": [0, 1, 1]},
                     {"name": "body", "children": [{"name": "claw", "position": [0, 2, 0]},
                                                   {"name": "sword"}, {"name": "axe"}]}]})",
                                             "pawn.prefab", error);
    ASSERT_TRUE(pawnTemplate) << error;
    eng::SceneObject* object = pawnTemplate->Instantiate(nullptr);
    ASSERT_NE(object, nullptr);
    auto* pawn = object->GetComponent<PawnScript>();
    ASSERT_NE(pawn, nullptr);
    pawn->Init(0.5f);
    EXPECT_EQ(pawn->PawnID, 12);
    EXPECT_EQ(pawn->GetMuzzle(0)->Name(), "gun");
    EXPECT_EQ(pawn->GetMuzzle(3)->Name(), "claw");
    EXPECT_EQ(pawn->GetMuzzle(1), nullptr);
    EXPECT_EQ(pawn->GetMuzzle(10), nullptr);
    EXPECT_EQ(pawn->GetMuzzle(-1), nullptr);
    // The claw sits 2 above the pawn's root at (1, 0, 2), and the turn about y does not shift it,
    // which gives (1, 2, 2). Without a muzzle the pawn's own position is used. The same 90 degree
    // turn takes forward from z to x.
    EXPECT_TRUE(eng::ApproxEqual(pawn->GetAttackPosition(3), {1, 2, 2}));
    EXPECT_EQ(pawn->GetAttackPosition(10), (Vector3{1, 0, 2}));
    EXPECT_TRUE(eng::ApproxEqual(pawn->GetAttackDirection(), {1, 0, 0}));
    ASSERT_EQ(pawn->Weapon.size(), 2u);
    pawn->UseWeapon(1);
    EXPECT_FALSE(pawn->Weapon[0]->ActiveSelf());
    EXPECT_TRUE(pawn->Weapon[1]->ActiveSelf());
    // An index past the end is accepted and hides the weapon that was shown.
    pawn->UseWeapon(5);
    EXPECT_FALSE(pawn->Weapon[1]->ActiveSelf());
}

TEST_F(PawnScriptTest, AnimationEventsAndIdleStatesReachTheScriptsEvents) {
    PawnScript& pawn = MakeDrawnPawn();
    std::string error;
    // Event times are fractions of the state's length: 0.5 and 0.6 of 0.25 second come at 0.125
    // and 0.15. At the full length the animator moves to Idle, whose hook raises the reset, so by
    // 0.5 second all three calls are in, in that order.
    auto controller = eng::AnimatorController::Parse(R"({"defaultState": "Attack",
        "states": [{"name": "Attack", "length": 0.25, "loop": false,
                    "events": [{"time": 0.5, "function": "AnimHit", "string": "Muzzle2"},
                               {"time": 0.6, "function": "AnimRoar", "int": 14}]},
                   {"name": "Idle", "hooks": ["PawnIdleStateScript"]}],
        "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 1.0}]})",
                                                     "pawn.controller", error);
    ASSERT_TRUE(controller) << error;
    std::vector<std::string> calls;
    pawn.onAnimHit.AddListener([&calls](const std::string& muzzle) { calls.push_back("hit " + muzzle); });
    pawn.onAnimRoar.AddListener([&calls](int frame) { calls.push_back("roar " + std::to_string(frame)); });
    pawn.onAnimReset.AddListener([&calls] { calls.push_back("reset"); });
    pawn.Owner().AddComponent<eng::Animator>().SetController(
        std::make_shared<const eng::AnimatorController>(std::move(*controller)));
    StepUntil(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit Muzzle2", "roar 14", "reset"}));
}

}  // namespace
}  // namespace thimbra
