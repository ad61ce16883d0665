/*
 * Builds physics components from JSON templates and checks them through raycasts and getters, then
 * feeds a mesh collider unusable triangle lists. Registration in SetUp has to come before any
 * template is parsed. Layers keep the rays apart: each mask selects one child, so the others
 * cannot be hit by mistake.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Template.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/support/LogCapture.h"

namespace thimbra::test {
namespace {

using eng::Vector3;

class PhysicsComponentsTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        eng::RegisterPhysicsComponents();
        eng::RegisterPhysicsComponents();  // twice is harmless
    }
};

TEST_F(PhysicsComponentsTest, TemplatesBuildCollidersWithTheirFields) {
    std::string error;
    auto room = eng::Template::Parse(R"({"name": "room", "children": [
        {"name": "wall", "layer": 12, "position": [0, 0, 6],
         "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isStatic": true}]},
        {"name": "door", "layer": 2, "position": [0, 0, -6],
         "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]},
        {"name": "hero", "components": [{"type": "CharacterMover", "radius": 0.4, "height": 1.8,
                                          "center": [0, 0.9, 0], "skinWidth": 0.05}]},
        {"name": "ramp", "layer": 10, "position": [10, 0, 0], "components": [{"type": "MeshCollider",
            "vertices": [[-1, 0, -1], [1, 0, -1], [1, 0, 1]], "triangles": [0, 1, 2]}]}
    ]})", "room.json", error);
    ASSERT_TRUE(room) << error;
    eng::SceneObject* root = room->Instantiate();
    ASSERT_NE(root, nullptr);

    eng::PhysicsHit hit;
    // The wall is centred at z = 6 with size 2, so its face is 5 away. The hero stands at the
    // ray's start, but on another layer than 12.
    ASSERT_TRUE(Physics().Raycast({0, 0.5f, 0}, Vector3::Forward(), 20, 1 << 12, &hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_TRUE(Physics().Raycast({0, 0, 0}, Vector3::Back(), 20, 1 << 2, &hit));
    EXPECT_TRUE(hit.collider->IsTrigger());
    // Relative to the ramp the ray comes down at x = 0.5, z = -0.5, inside the triangle, whose
    // slanted edge is the line x = z.
    EXPECT_TRUE(Physics().Raycast({10.5f, 5, -0.5f}, Vector3::Down(), 20, 1 << 10));
    auto* mover = root->GetTransform().Find("hero")->Owner().GetComponent<eng::CharacterMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->Height(), 1.8f);
    EXPECT_FLOAT_EQ(mover->SkinWidth(), 0.05f);
    // Registered names also work for adding a component to an existing object, without a template.
    EXPECT_NE(root->GetTransform().Find("hero")->Owner().AddComponent("CapsuleCollider"), nullptr);
}

TEST_F(PhysicsComponentsTest, AMeshWithBadIndicesIsReportedAndCollidesWithNothing) {
    LogCapture log;
    auto& mesh = AddQuad("floor", {0, 0, 5}, 2);
    // The quad has four vertices, so 0 to 3 are the valid indices. The message must name the
    // object and the position of the bad entry, 2, along with its value, 7.
    mesh.SetTriangles({0, 1, 7});
    EXPECT_FALSE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
    // Asserted rather than expected, because the next lines index the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'floor'"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("index 2 is 7"), std::string::npos);
    // Four indices do not make whole triangles, so the mesh again collides with nothing.
    mesh.SetTriangles({0, 1, 2, 3});
    EXPECT_FALSE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
    // A bad list does no lasting harm: the next valid one makes the same collider solid again.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    EXPECT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
}

}  // namespace
}  // namespace thimbra::test
