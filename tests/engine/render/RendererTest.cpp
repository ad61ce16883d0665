/*
 * Checks what callers can observe of mesh, skinned mesh, line and trail renderers attached to
 * objects in a test world. The material tests start from a shared material and follow when a
 * renderer swaps it for its own instance. The bounds and line tests place an object and compare
 * world space results worked out by hand. The trail tests depend on time as well: they move an
 * object, step a frame, then read the points recorded so far.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestShader.h"
#include "tests/support/World.h"

namespace {

using eng::Color;
using eng::Vector3;

class RendererTest : public thimbra::test::World {};

TEST_F(RendererTest, AskingForTheMaterialMakesAnInstanceOnceAndOnlyForThatRenderer) {
    auto shared = thimbra::test::MakeTestMaterial();
    auto& first = Spawn("a").AddComponent<eng::MeshRenderer>();
    auto& second = Spawn("b").AddComponent<eng::SkinnedMeshRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);

    // The first request replaces the shared material in the slot by a copy, so SharedMaterial also
    // returns the copy from here on. A second request must return the same pointer, otherwise each
    // call would make another material.
    eng::Material* own = first.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(first.GetMaterial(), own);
    EXPECT_EQ(first.SharedMaterial().get(), own);
    EXPECT_TRUE(first.IsMaterialInstance(0));
    EXPECT_EQ(own->Name(), "shared (Instance)");

    // Changes to the instance must not reach the shared material, which the second renderer still
    // draws with.
    own->SetColor("_RimColor", Color::Red());
    own->SetPassEnabled("Always", false);
    EXPECT_EQ(shared->GetColor("_RimColor"), Color::Clear());
    EXPECT_TRUE(shared->IsPassEnabled("Always"));
    EXPECT_EQ(second.SharedMaterial(), shared);
    EXPECT_FALSE(second.IsMaterialInstance(0));

    // Assigning a shared material again drops the instance, and the slot no longer counts as one.
    first.SetSharedMaterial(shared);
    EXPECT_FALSE(first.IsMaterialInstance(0));
    EXPECT_EQ(first.SharedMaterial(), shared);
}

TEST_F(RendererTest, EveryFilledSlotGetsItsOwnInstanceAndEmptySlotsStayEmpty) {
    auto shared = thimbra::test::MakeTestMaterial();
    auto& renderer = Spawn("a").AddComponent<eng::MeshRenderer>();
    // No material has been assigned yet, so the result is null and not a new instance.
    EXPECT_EQ(renderer.GetMaterial(), nullptr);
    // The same material in slots 0 and 2 still gives two separate instances, and the null slot
    // keeps its index.
    renderer.SetSharedMaterials({shared, nullptr, shared});
    const auto& own = renderer.GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[2], shared);
    EXPECT_NE(own[0], own[2]);
}

TEST_F(RendererTest, RenderersOfAnObjectTreeAreCollectedWithoutInactiveOnes) {
    auto& root = Spawn("pawn");
    auto& body = root.AddComponent<eng::SkinnedMeshRenderer>();
    // The trail hangs below the weapon, so the search has to go deeper than the direct children of
    // the root.
    auto& weapon = Spawn("weapon", &root.GetTransform()).AddComponent<eng::MeshRenderer>();
    auto& trail = Spawn("trail", &weapon.GetTransform()).AddComponent<eng::TrailRenderer>();
    auto& hidden = Spawn("hidden", &root.GetTransform());
    hidden.AddComponent<eng::MeshRenderer>();
    hidden.SetActive(false);

    // The expected order has parents before their children. The hidden object's renderer is left
    // out unless true is passed, which raises the count from 3 to 4.
    const auto all = root.GetComponentsInChildren<eng::Renderer>();
    EXPECT_EQ(all, (std::vector<eng::Renderer*>{&body, &weapon, &trail}));
    EXPECT_EQ(root.GetComponentsInChildren<eng::MeshRenderer>(), (std::vector<eng::MeshRenderer*>{&weapon}));
    EXPECT_EQ(root.GetComponentsInChildren<eng::Renderer>(true).size(), 4u);
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
    auto& object = Spawn("box");
    auto& renderer = object.AddComponent<eng::MeshRenderer>();
    // The bounds are centre and extents. Scale 2 turns centre (0, 1, 0) into (0, 2, 0) and extents
    // (1, 1, 2) into (2, 2, 4); the centre lies on the turning axis, so only the position moves it
    // on, to (10, 2, 0).
    renderer.SetLocalBounds({{0, 1, 0}, {1, 1, 2}});
    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetLocalScale({2, 2, 2});
    object.GetTransform().SetRotation(eng::Quaternion::FromEuler({0, 90, 0}));
    const eng::Bounds box = renderer.WorldBounds();
    EXPECT_NEAR(box.center.x, 10, 1e-4f);
    EXPECT_NEAR(box.center.y, 2, 1e-4f);
    // A quarter turn about y swaps the x and z extents.
    EXPECT_NEAR(box.extents.x, 4, 1e-4f);
    EXPECT_NEAR(box.extents.y, 2, 1e-4f);
    EXPECT_NEAR(box.extents.z, 2, 1e-4f);
}

TEST_F(RendererTest, LinePositionsWidthsAndColours) {
    auto& object = Spawn("line");
    auto& line = object.AddComponent<eng::LineRenderer>();
    line.SetPositions({{0, 0, 0}, {0, 0, 4}});
    line.SetStartWidth(1);
    line.SetEndWidth(0);
    line.SetEndColor(Color::Black());
    EXPECT_TRUE(line.SetPosition(1, {0, 0, 8}));
    // Index 2 is one past the end: the call is refused and does not lengthen the line.
    EXPECT_FALSE(line.SetPosition(2, {1, 1, 1}));
    EXPECT_EQ(line.PositionCount(), 2u);
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.5f);
    EXPECT_EQ(line.ColorAt(1), Color::Black());

    object.GetTransform().SetPosition({1, 0, 0});
    // Positions are taken as world space at first, so moving the object changes nothing until that
    // is switched off.
    EXPECT_EQ(line.WorldPosition(1), (Vector3{0, 0, 8}));
    line.SetUseWorldSpace(false);
    EXPECT_EQ(line.WorldPosition(1), (Vector3{1, 0, 8}));
    const eng::Bounds box = line.WorldBounds();
    // The points (1, 0, 0) and (1, 0, 8) are padded on all sides by 0.5, half the widest width,
    // even at the end that tapers to 0.
    EXPECT_EQ(box.Min(), (Vector3{0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(box.Max(), (Vector3{1.5f, 0.5f, 8.5f}));
}

class TrailRendererTest : public thimbra::test::World {
protected:
    eng::SceneObject& bullet_ = Spawn("bullet");
    eng::TrailRenderer& trail_ = bullet_.AddComponent<eng::TrailRenderer>();

    // Sets the position before the 0.25 s frame runs, so the trail sees the new place in that
    // step.
    void MoveAndStep(Vector3 position) {
        bullet_.GetTransform().SetPosition(position);
        StepFrames(1, 0.25f);
    }
};

TEST_F(TrailRendererTest, AddsAPointWhenTheObjectHasMovedFarEnough) {
    trail_.SetMinVertexDistance(0.5f);
    MoveAndStep({0, 0, 0});
    MoveAndStep({0, 0, 0.25f});  // too close to the last point
    MoveAndStep({0, 0, 1});
    MoveAndStep({0, 0, 2});
    ASSERT_EQ(trail_.PointCount(), 3u);
    EXPECT_EQ(trail_.Points()[0].position, (Vector3{0, 0, 0}));
    EXPECT_EQ(trail_.Points()[2].position, (Vector3{0, 0, 2}));
    // The fourth step ends at 4 * 0.25 = 1.0 s; the skipped point still used up its frame.
    EXPECT_FLOAT_EQ(trail_.Points()[2].time, 1.0f);
}

TEST_F(TrailRendererTest, OldPointsFallOffTheTail) {
    trail_.SetTime(0.5f);
    for (int i = 0; i < 6; ++i) MoveAndStep({0, 0, float(i)});
    // Points added at 1.0, 1.25, 1.5: at time 1.5 only those up to 0.5 s old remain.
    ASSERT_EQ(trail_.PointCount(), 3u);
    // The point at z = 3 is exactly 0.5 s old and still counts; the one at z = 2 is 0.75 s old and
    // is gone.
    EXPECT_EQ(trail_.Points().front().position, (Vector3{0, 0, 3}));
}

TEST_F(TrailRendererTest, ClearDropsEveryPointAndEmittingOffAddsNone) {
    MoveAndStep({0, 0, 0});
    MoveAndStep({0, 0, 1});
    trail_.Clear();
    EXPECT_EQ(trail_.PointCount(), 0u);
    // After Clear there is no last point to measure from, so the trail starts afresh at the new
    // place.
    MoveAndStep({0, 0, 50});
    ASSERT_EQ(trail_.PointCount(), 1u);
    EXPECT_EQ(trail_.Points()[0].position, (Vector3{0, 0, 50}));

    trail_.SetEmitting(false);
    MoveAndStep({0, 0, 60});
    EXPECT_EQ(trail_.PointCount(), 1u);
}

TEST_F(TrailRendererTest, ADisabledTrailAddsNoPoints) {
    trail_.SetEnabled(false);
    MoveAndStep({0, 0, 0});
    MoveAndStep({0, 0, 5});
    EXPECT_EQ(trail_.PointCount(), 0u);
}

}  // namespace
