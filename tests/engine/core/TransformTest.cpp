/*
 * Checks how local values and the chain of parents give a world pose, and how world setters,
 * reparenting, aiming and lookups work against that chain. The fixture puts the parent at (10, 0,
 * 0), turned 90 degrees about y and scaled by 2, with the child one unit along its forward axis.
 * Vectors are compared with a small tolerance, because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "tests/support/World.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public thimbra::test::World {
protected:
    // Members are initialised in the order they are declared, so the parent must stay above the
    // child, whose initialiser uses it.
    eng::Transform& parent = Spawn("parent").GetTransform();
    eng::Transform& child = Spawn("child", &parent).GetTransform();

    void SetUp() override {
        parent.SetPosition({10, 0, 0});
        parent.SetRotation(Quaternion::FromEuler(0, 90, 0));
        parent.SetLocalScale({2, 2, 2});
        child.SetLocalPosition({0, 0, 1});
    }
};

TEST_F(TransformTest, WorldPoseComesFromTheParentChain) {
    // Forward of the parent is world +x after a +90 turn about y; the local offset is scaled by 2.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    // Scale comes first, then rotation, then position: (0, 1, 1) becomes (0, 2, 2), then (2, 2,
    // 0), then (12, 2, 0).
    ExpectNear(parent.TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    // A direction is only rotated and keeps its length of 1; the vector below is also scaled and
    // comes out 2 long. Neither takes the parent's position.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});
    ExpectNear(child.LocalToWorld().MultiplyPoint3x4({0, 0, 0}), {12, 0, 0});
}

TEST_F(TransformTest, SettingWorldValuesUnderARotatedScaledParent) {
    child.SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0). The turn about y leaves it alone, and
    // dividing by the scale of 2 gives 2.
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    child.SetRotation(Quaternion::Identity());
    ExpectNear(child.Forward(), {0, 0, 1});
    // To cancel the parent's 90 degrees the child needs -90, which is reported as 270.
    ExpectNear(child.LocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
    eng::Transform& other = Spawn("other").GetTransform();
    other.SetPosition({0, 5, 0});
    child.SetParent(&other, true);
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    child.SetParent(&parent, false);
    // These are the values the child had under the other parent: world (12, 0, 0) less (0, 5, 0).
    ExpectNear(child.LocalPosition(), {12, -5, 0});  // the local values stay
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(other.ChildCount(), 0u);
    // A transform cannot become a child of its own descendant.
    EXPECT_FALSE(parent.SetParent(&child));
}

TEST_F(TransformTest, LookAtTurnsForwardToThePoint) {
    eng::Transform& looker = Spawn("looker").GetTransform();
    looker.SetPosition({1, 0, 1});
    // The target lies straight behind the starting forward axis, so this is a half turn, and up
    // must still come out as +y.
    looker.LookAt({1, 0, -4});
    ExpectNear(looker.Forward(), {0, 0, -1});
    ExpectNear(looker.Up(), {0, 1, 0});
    looker.LookAt({4, 3, 1});
    ExpectNear(looker.Forward(), Vector3{3, 3, 0}.Normalized());
}

TEST_F(TransformTest, ChildrenByIndexNameAndPath) {
    eng::Transform& muzzle = Spawn("Muzzle", &child).GetTransform();
    EXPECT_EQ(parent.Child(0), &child);
    EXPECT_EQ(parent.Child(1), nullptr);
    EXPECT_EQ(parent.Find("child"), &child);
    EXPECT_EQ(parent.Find("child/Muzzle"), &muzzle);
    EXPECT_EQ(parent.Find("child/Missing"), nullptr);
    EXPECT_EQ(parent.Find("Muzzle"), nullptr);  // names are direct children, paths go deeper
    EXPECT_EQ(&muzzle.Root(), &parent);
    EXPECT_TRUE(muzzle.IsChildOf(parent));
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    eng::Transform& muzzle = Spawn("Muzzle", &child).GetTransform();
    // The object's own local values are not touched below, so its version has to take in moves
    // higher up the chain.
    const auto before = muzzle.Version();
    parent.SetPosition({0, 0, 0});
    EXPECT_GT(muzzle.Version(), before);
}

}  // namespace
