/*
 * Checks how a pet walks over the navigation mesh, aims, strikes, changes its look and enters or
 * leaves the room. The navigation tests first lay a floor and build the mesh, since a move looks
 * for its path there, and then count move-end events while frames pass. Arriving does not finish a
 * navigation move: the event can come on many frames, and the move is over when CurrentMove is
 * null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/battle/pawns/PawnMaterialSet.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class PetScriptTest : public test::PawnRoom {
protected:
    // A state machine with the pet's "Walk" parameter, so that the test can read it.
    static eng::Animator& AddWalkAnimator(eng::SceneObject& object) {
        std::string error;
        auto controller = eng::AnimatorController::Parse(
            R"({"parameters": [{"name": "Walk", "type": "bool"}], "defaultState": "Idle",
                "states": [{"name": "Idle", "length": 1, "loop": true}]})",
            "pet", error);
        // The ASSERT macros return without a value, so a helper that returns a reference can only
        // use EXPECT here.
        EXPECT_TRUE(controller) << error;
        auto& animator = object.AddComponent<eng::Animator>();
        animator.SetController(std::make_shared<const eng::AnimatorController>(std::move(*controller)));
        return animator;
    }
};

TEST_F(PetScriptTest, ANavigationMoveArrivesOnEveryFrameWithinItsStopDistanceAndEndsOnTime) {
    AddFloor();
    BuildNavMesh();
    PetScript& pet = AddPet({0, 0, 0});
    eng::Animator& animator = AddWalkAnimator(pet.Owner());
    pet.Init(kWalls);
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({1, 0, 0});
    std::vector<float> ends;
    pet.onMoveEnd.AddListener([this, &ends] { ends.push_back(Now()); });
    // The target stands 1 away and the stop distance is 2, so the pet has arrived before it takes
    // a step. That gives 15 events in the frames up to 15 / 16 s, and the end of the one-second
    // limit adds the sixteenth.
    pet.MoveNav(1, 3, &target, 2);
    EXPECT_TRUE(animator.GetBool("Walk"));
    Step();
    EXPECT_EQ(ends.size(), 1u) << "the path is ready at the start of the next frame";
    StepUntil(0.9375f);
    EXPECT_EQ(ends.size(), 15u) << "one each frame";
    StepUntil(1.5f);
    EXPECT_EQ(ends.size(), 16u) << "and once more when the time ran out";
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_EQ(pet.CurrentMove(), nullptr);
}

TEST_F(PetScriptTest, ANavigationMoveWalksToWhereTheTargetStoodAndFailsOffTheMesh) {
    AddFloor(12);
    AddBlock({0, 1, 0}, {1, 2, 6}, Layer::Scene);
    BuildNavMesh();
    PetScript& pet = AddPet({-4, 0, 0});
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({4, 0, 0});
    int ends = 0;
    pet.onMoveEnd.AddListener([&ends] { ++ends; });
    pet.MoveNav(10, 4, &target, 1);
    target.GetTransform().SetPosition({4, 0, 4});  // the destination stays where it was
    // The block spans z = -3 to 3 across the straight way from x = -4 to 4, so the path has to
    // bend round it. The limit of 10 s is not reached by 6 s, so it is the stop distance that
    // halts the pet.
    StepUntil(6);
    EXPECT_NEAR(eng::Distance(PositionOf(pet), {4, 0, 0}), 1, 0.05f) << "the agent stops at the stop distance";
    EXPECT_GT(PositionOf(pet).x, 2.9f) << "round the block";

    pet.MoveNav(10, 4, &target, 1);
    target.GetTransform().SetPosition({50, 0, 50});
    pet.MoveNav(10, 4, &target, 1);
    // Read after the second MoveNav has replaced the first, so an event raised by the replacing
    // itself would not be counted, only the one from the failed path.
    const int before = ends;
    Step();
    EXPECT_EQ(ends, before + 1) << "off the mesh: the move ends with its event at once";
    EXPECT_EQ(pet.CurrentMove(), nullptr);
}

TEST_F(PetScriptTest, PauseAimSetsTheRatioToZeroOrOne) {
    PetScript& pet = AddPet({0, 0, 0});
    pet.AimRatio(0.5f);
    // Resuming gives the full ratio of 1 and does not bring back the 0.5 set before.
    pet.PauseAim(false);
    EXPECT_FLOAT_EQ(pet.AimRatioValue(), 1);
    pet.PauseAim(true);
    EXPECT_FLOAT_EQ(pet.AimRatioValue(), 0);
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({5, 0, 0});
    pet.StartAim(&target);
    Step();
    EXPECT_NEAR(eng::Angle(pet.GetTransform().Forward(), {0, 0, 1}), 0, 1e-3f) << "paused: no turn";
    pet.PauseAim(false);
    Step();
    // The target is 90 degrees to the side and one frame closes 30 percent of the angle: 90 * 0.3
    // = 27.
    EXPECT_NEAR(eng::Angle(pet.GetTransform().Forward(), {0, 0, 1}), 27, 0.1f);
}

TEST_F(PetScriptTest, MeleeStrikesOnlyTheNearerOfTwoMonstersInLine) {
    PetScript& pet = AddPet({0, 0, 0});
    // The farther monster is added first, so a strike that simply took the first one added would
    // fail the test.
    AddMonster({0, 0, 2.5f}, 20);
    AddMonster({0, 0, 1.5f}, 21);
    MeleeHitInfoList hits = pet.MeleeAttack(2);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->PawnID, 21);
    pet.GetTransform().LookAt({5, 0, 0});
    EXPECT_TRUE(pet.MeleeAttack(2).empty());
}

TEST_F(PetScriptTest, PuppetLookChangesOnlyCharacterMaterials) {
    PetScript& pet = AddPet({0, 0, 0});
    auto character = std::make_shared<eng::Material>(*eng::Shader::Find(PawnMaterialSet::kShaderName), "body");
    pet.Owner().AddComponent<eng::SkinnedMeshRenderer>().SetSharedMaterial(character);
    eng::SceneObject& prop = Spawn("prop", &pet.GetTransform());
    eng::ShaderDescription plain;
    // The plain shader has a _Color as well, white by default. The prop can therefore only be
    // spared because of its shader, not because the property is absent.
    plain.properties = {{"_Color", {eng::MaterialValue::Kind::Vector, 0, {1, 1, 1, 1}, nullptr}}};
    eng::Shader::Register("Test/Plain", plain);
    auto other = std::make_shared<eng::Material>(*eng::Shader::Find("Test/Plain"), "prop");
    prop.AddComponent<eng::MeshRenderer>().SetSharedMaterial(other);
    pet.SetPuppetMaterial();
    const eng::Material& body = *pet.Owner().GetComponent<eng::SkinnedMeshRenderer>()->GetMaterial();
    // Black here and white on the shared asset below mean that the renderer now holds a material
    // of its own; other users of the asset keep their look.
    EXPECT_EQ(body.GetColor("_Color"), eng::Color::Black());
    EXPECT_EQ(body.GetColor("_RimColor"), (eng::Color{140.0f / 255, 70.0f / 255, 70.0f / 255, 1}));
    EXPECT_FLOAT_EQ(body.GetFloat("_RimPower"), 1.75f);
    EXPECT_EQ(character->GetColor("_Color"), eng::Color::White()) << "the shared asset is untouched";
    EXPECT_EQ(prop.GetComponent<eng::MeshRenderer>()->SharedMaterial()->GetColor("_Color"), eng::Color::White());
}

TEST_F(PetScriptTest, AppearStopsANavigationMoveAndDisappearHidesThePet) {
    AddFloor();
    BuildNavMesh();
    PetScript& pet = AddPet({0, 0, 0});
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({6, 0, 0});
    pet.Appear({0, 0, 0});
    pet.MoveNav(5, 3, &target, 0.5f);
    Step(4);
    // Only four frames of the five-second move have passed, so Appear interrupts a walk that is
    // under way. The exact position shows that the agent does not pull the pet back to its path.
    pet.Appear({-3, 0, -3});
    EXPECT_EQ(pet.CurrentMove(), nullptr);
    EXPECT_TRUE(pet.NavAgent()->Enabled());
    EXPECT_EQ(PositionOf(pet), Vector3(-3, 0, -3));
    pet.Disappear();
    EXPECT_FALSE(pet.Owner().ActiveSelf());
    EXPECT_FALSE(pet.NavAgent()->Enabled());
}

}  // namespace
}  // namespace thimbra
