/*
 * Moves a character capsule through a small scene and checks both the collision flags that Move
 * returns and where the object ends up. SetUp builds a floor with its top at y = 0, a wall and the
 * hero. A single Move call does the whole displacement, so the tests step no frames.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector3;

class CharacterMoverTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        AddBox("floor", {0, -0.5f, 0}, {40, 1, 40}).SetStatic(true);
        // A wall whose face lies in the plane x = 2.
        AddBox("wall", {2.5f, 1, 0}, {1, 2, 40}).SetStatic(true);
        eng::SceneObject& hero = Spawn("hero");
        hero.GetTransform().SetPosition({0, 0.5f, 0});
        mover_ = &hero.AddComponent<eng::CharacterMover>();
        mover_->SetRadius(0.5f);
        mover_->SetHeight(2);
        // A capsule of height 2 centred 1 above the object spans 0 to 2, so the object's position
        // is the character's foot point.
        mover_->SetCenter({0, 1, 0});
    }
    Vector3 Position() const { return mover_->GetTransform().Position(); }

    eng::CharacterMover* mover_ = nullptr;
};

TEST_F(CharacterMoverTest, FallsOntoTheFloorAndStandsThere) {
    // Only 0.5 of the 2 units down is free; the mover stops one skin width above the floor.
    EXPECT_EQ(mover_->Move({0, -2, 0}), eng::kCollidedBelow);
    EXPECT_TRUE(mover_->IsGrounded());
    EXPECT_NEAR(Position().y, mover_->SkinWidth(), 1e-3f);
    // Walking on the floor while pressing down keeps the ground contact and the height.
    EXPECT_EQ(mover_->Move({0, -0.1f, 1}), eng::kCollidedBelow);
    EXPECT_NEAR(Position().y, mover_->SkinWidth(), 1e-3f);
    EXPECT_NEAR(Position().z, 1, 1e-3f);
    EXPECT_EQ(mover_->Move({0, 1, 0}), eng::kCollidedNone);
    EXPECT_FALSE(mover_->IsGrounded());
}

TEST_F(CharacterMoverTest, SlidesAlongAWallItRunsInto) {
    // A height of 0.1 keeps the capsule clear of the floor, so the sides are the only contact
    // reported.
    mover_->GetTransform().SetPosition({1, 0.1f, 0});
    // Diagonally into the wall: the part across it is stopped, the part along it remains.
    EXPECT_EQ(mover_->Move({2, 0, 2}), eng::kCollidedSides);
    EXPECT_NEAR(Position().x, 1.5f - mover_->SkinWidth(), 1e-3f);
    EXPECT_NEAR(Position().z, 2, 1e-3f);
    EXPECT_NEAR(Position().y, 0.1f, 1e-3f);
}

TEST_F(CharacterMoverTest, TriggersDoNotBlockAndASwitchedOffMoverDoesNotMove) {
    auto& zone = AddBox("zone", {0, 1, 3}, {4, 4, 1});
    zone.SetTrigger(true);
    // The zone fills z = 2.5 to 3.5, right across the way from 0 to 5.
    EXPECT_EQ(mover_->Move({0, 0, 5}), eng::kCollidedNone);
    EXPECT_NEAR(Position().z, 5, 1e-3f);
    mover_->SetEnabled(false);
    EXPECT_EQ(mover_->Move({0, 0, 5}), eng::kCollidedNone);
    EXPECT_NEAR(Position().z, 5, 1e-3f);
}

TEST_F(CharacterMoverTest, IsItselfASolidCapsuleThatQueriesSee) {
    EXPECT_TRUE(Physics().Raycast({0, 1.5f, -5}, Vector3::Forward(), 10, -1));
    // Its own capsule is in the world too, yet a move does not count it as a collision.
    EXPECT_EQ(mover_->Move({0, 0, 0}), eng::kCollidedNone);
}

}  // namespace
}  // namespace thimbra::test
