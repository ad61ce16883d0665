/*
 * Checks the battle queries by placing boxes and pawns in a physics world and casting rays,
 * spheres, capsules and boxes at them. Most cases come in pairs that differ in one respect, such
 * as height, scale or distance, so that a hit and a miss together pin down the geometry. The
 * comparer and the buffer pool are tested at the end without a world.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastHitComparer.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

using eng::PhysicsHit;
using eng::Vector3;

class RaycastToolTest : public test::World {
protected:
    // The position is the centre and the size the full edge length: a box at y = 0.5 with height 1
    // spans 0 to 1.
    eng::BoxCollider& AddBox(Vector3 position, Vector3 size, int layer) {
        eng::SceneObject& object = Spawn("box");
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // Pawns are triggers here, so a query that finds them must not leave triggers out. The height
    // includes both round ends.
    eng::CapsuleCollider& AddPawn(Vector3 position, float radius, float height, int layer = Layer::Monster) {
        eng::SceneObject& object = Spawn("pawn");
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        auto& capsule = object.AddComponent<eng::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetTrigger(true);
        return capsule;
    }
};

TEST_F(RaycastToolTest, CheckHitFromToCastsAtHalfUnitHeightWhateverTheHeightOfFrom) {
    AddBox({0, 0.5f, 5}, {4, 1, 1}, Layer::TileWall);  // spans heights 0 to 1
    EXPECT_TRUE(RaycastTool::CheckHitFromTo({0, 5, 0}, {0, 9, 10}, Layer::BulletBlockLayer));
    // The target is at z = 4 and the near face of the wall at z = 4.5.
    EXPECT_FALSE(RaycastTool::CheckHitFromTo({0, 5, 0}, {0, 5, 4}, Layer::BulletBlockLayer)) << "ends before the wall";
    EXPECT_FALSE(RaycastTool::CheckHitFromTo({0, 5, 0}, {0, 5, 10}, 1 << Layer::TileWater));
    // Unlike the check between two points, this one keeps the height of its start: at y = 5 the
    // ray passes over the wall, at y = 0.2 it hits. The direction need not have length 1.
    EXPECT_FALSE(RaycastTool::CheckHitDirection({0, 5, 0}, {0, 0, 1}, 10, Layer::BulletBlockLayer));
    EXPECT_TRUE(RaycastTool::CheckHitDirection({0, 0.2f, 0}, {0, 0, 3}, 10, Layer::BulletBlockLayer));
}

TEST_F(RaycastToolTest, CapsuleIsTakenUprightFromPositionPlusTheUnrotatedCentre) {
    auto& pawn = AddPawn({0, 0, 0}, 0.5f, 2);
    pawn.SetCenter({0, 1, 0});
    pawn.GetTransform().SetEulerAngles({0, 0, 90});  // the collider itself lies on its side
    // A low bar at heights 0.6 to 0.8 right ahead: an upright capsule from y = 0 to 2 meets it.
    AddBox({0, 0.7f, 3}, {4, 0.2f, 0.2f}, Layer::TileWall);
    PhysicsHit hit;
    ASSERT_TRUE(RaycastTool::CapsuleCastHit(pawn, {0, 0, 1}, hit, 5, Layer::StaticBlockLayer));
    // The near face of the bar is at z = 3 - 0.1 = 2.9, and the capsule side is 0.5 ahead of its
    // axis, which leaves 2.4.
    EXPECT_NEAR(hit.distance, 2.4f, 2e-3f);
    // Raised by 1.5 the capsule spans heights 1.5 to 3.5 and passes over the bar.
    EXPECT_FALSE(RaycastTool::CapsuleCastHit(pawn, {0, 1.5f, 0}, {0, 0, 1}, hit, 5, Layer::StaticBlockLayer));
    EXPECT_TRUE(RaycastTool::CapsuleCast(pawn, {0, 0, 2}, 5, Layer::StaticBlockLayer));
    // A cast of length 2 ends before the 2.4 needed for contact.
    EXPECT_FALSE(RaycastTool::CapsuleCast(pawn, {0, 0, 1}, 2, Layer::StaticBlockLayer));
}

TEST_F(RaycastToolTest, ACapsuleShorterThanItsDiameterStillSweepsWithSwappedEnds) {
    // half = 1 × 1 × 0.5 − 1 = −0.5: ends 0.5 below and above the centre, radius 1.
    auto& pawn = AddPawn({0, 0, 0}, 1, 1);
    // The bar spans heights 1.2 to 1.4. The upper end at 0.5 plus the radius of 1 reaches 1.5.
    AddBox({0, 1.3f, 3}, {4, 0.2f, 0.2f}, Layer::TileWall);  // only a capsule reaching y = 1.5 meets it
    EXPECT_TRUE(RaycastTool::CapsuleCast(pawn, {0, 0, 1}, 5, 1 << Layer::TileWall)) << "a half length clamped to 0 would stop at y = 1";
}

TEST_F(RaycastToolTest, CapsuleRadiusAndLengthFollowTheWorldScale) {
    auto& pawn = AddPawn({0, 0, 0}, 0.5f, 2);
    pawn.GetTransform().SetLocalScale({1, 1, 2});  // radius 1, half length 1 - 1 = 0
    AddBox({1.3f, 0, 5}, {1, 1, 1}, Layer::TileWall);  // near side at x = 0.8
    EXPECT_TRUE(RaycastTool::CapsuleCast(pawn, {0, 0, 1}, 10, 1 << Layer::TileWall));
    // Back at scale 1 the radius is 0.5, which does not reach the side of the box at x = 0.8.
    pawn.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_FALSE(RaycastTool::CapsuleCast(pawn, {0, 0, 1}, 10, 1 << Layer::TileWall));
}

TEST_F(RaycastToolTest, CapsuleCastHitAllReportsTheCastersOwnBodyAndEveryPawnAhead) {
    auto& pawn = AddPawn({0, 1, 0}, 0.5f, 2);
    auto& first = AddPawn({0, 1, 3}, 0.5f, 2);
    auto& second = AddPawn({0.3f, 1, 6}, 0.5f, 2);
    std::array<PhysicsHit, 10> hits;
    const int count = RaycastTool::CapsuleCastHitAll(pawn, {0, 0, 1}, hits, 10, 1 << Layer::Monster);
    ASSERT_EQ(count, 3);
    // The cast starts inside the caster's own collider, which is reported at distance 0. Callers
    // that want only other pawns have to skip it.
    EXPECT_EQ(hits[0].collider.Get(), &pawn);
    EXPECT_EQ(hits[0].distance, 0);
    // The two pawns ahead are looked for in either slot, because the test takes no order between
    // them for granted.
    std::array<const eng::Collider*, 2> others{hits[1].collider.Get(), hits[2].collider.Get()};
    EXPECT_TRUE(std::find(others.begin(), others.end(), &first) != others.end());
    EXPECT_TRUE(std::find(others.begin(), others.end(), &second) != others.end());
}

TEST_F(RaycastToolTest, BoxCastTurnsWithTheObjectAndScalesItsSize) {
    // The long side of 3 points along the cast, so the box reaches only 0.1 sideways, while the
    // near side of the wall is at x = 0.7.
    auto& box = AddBox({0, 0, 0}, {0.2f, 0.2f, 3}, Layer::Bullet);
    AddBox({1.2f, 0, 5}, {1, 1, 1}, Layer::TileWall);
    EXPECT_FALSE(RaycastTool::BoxCast(box, {0, 0, 1}, 10, 1 << Layer::TileWall));
    // After a quarter turn about y the long side lies across the cast and reaches x = 1.5, past
    // 0.7.
    box.GetTransform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(RaycastTool::BoxCast(box, {0, 0, 1}, 10, 1 << Layer::TileWall));
    box.GetTransform().SetEulerAngles({0, 0, 0});
    // Unturned again but eight times as wide, the box reaches x = 0.8 and still meets the wall.
    box.GetTransform().SetLocalScale({8, 1, 1});
    EXPECT_TRUE(RaycastTool::BoxCast(box, {0, 0, 1}, 10, 1 << Layer::TileWall));
}

TEST_F(RaycastToolTest, CheckSphereHitAllSortsNearestFirstAndLeavesTheBufferAloneWithoutHits) {
    std::array<PhysicsHit, 20> buffer;
    // A marker that shows whether a query without hits writes to the buffer. Only as many entries
    // as the returned count belong to the current query.
    buffer[0].distance = 42;
    EXPECT_EQ(RaycastTool::CheckSphereHitAll({}, {0, 0, 1}, 0.4f, 10, buffer, -1), 0);
    EXPECT_EQ(buffer[0].distance, 42);

    // The boxes are created farthest first, so the expected order can come only from sorting by
    // distance.
    auto& far = AddBox({0, 0, 8}, {1, 1, 1}, Layer::TileWall);
    auto& mid = AddBox({0.3f, 0, 5}, {1, 1, 1}, Layer::TileWall);
    auto& near = AddBox({-0.3f, 0, 2}, {1, 1, 1}, Layer::TileWall);
    ASSERT_EQ(RaycastTool::CheckSphereHitAll({}, {0, 0, 2}, 0.4f, 10, buffer, -1), 3);
    EXPECT_EQ(buffer[0].collider.Get(), &near);
    EXPECT_EQ(buffer[1].collider.Get(), &mid);
    EXPECT_EQ(buffer[2].collider.Get(), &far);
    // The near face is at z = 1.5 and the sphere touches it 0.4 earlier, at 1.1. The direction of
    // length 2 does not change the measured distance.
    EXPECT_NEAR(buffer[0].distance, 1.1f, 2e-3f);
}

TEST(RaycastHitComparerTest, OrdersByDistanceAndEqualDistancesCompareEqual) {
    PhysicsHit a, b;
    a.distance = 1;
    b.distance = 2;
    EXPECT_EQ(RaycastHitComparer::Compare(a, b), -1);
    EXPECT_EQ(RaycastHitComparer::Compare(b, a), 1);
    b.distance = 1;
    EXPECT_EQ(RaycastHitComparer::Compare(a, b), 0);
    // As a predicate the comparer must answer false for equal distances; std::sort requires a
    // strict order.
    EXPECT_FALSE(RaycastHitComparer{}(a, b));
}

TEST(RaycastHitPoolTest, LendsNewBuffersWhenEmptyAndReturnsTheOldestRecycledFirst) {
    while (RaycastHitPool::QueuedCount() > 0) RaycastHitPool::GetRaycastHitBuff();
    // The queue is empty now, whatever earlier tests left in the static pool, so both buffers are
    // newly made.
    auto first = RaycastHitPool::GetRaycastHitBuff();
    auto second = RaycastHitPool::GetRaycastHitBuff();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->size(), RaycastHitPool::kBufferSize);
    (*first)[0].distance = 7;
    RaycastHitPool::RecycleRaycastHit(first);
    RaycastHitPool::RecycleRaycastHit(second);
    EXPECT_EQ(RaycastHitPool::GetRaycastHitBuff(), first);
    // A borrower may find hits from an earlier query in the buffer and must go by the hit count,
    // not by the contents.
    EXPECT_EQ((*first)[0].distance, 7) << "never cleared";
    EXPECT_EQ(RaycastHitPool::GetRaycastHitBuff(), second);
    EXPECT_EQ(RaycastHitPool::QueuedCount(), 0u);
    // The ring keeps its order through growth.
    std::vector<std::shared_ptr<RaycastHitBuffer>> lent;
    // All nine are taken before any goes back, so nine different buffers wait in the queue
    // together and must come out in the order they went in.
    for (int i = 0; i < 9; ++i) lent.push_back(RaycastHitPool::GetRaycastHitBuff());
    for (auto& buffer : lent) RaycastHitPool::RecycleRaycastHit(buffer);
    for (auto& buffer : lent) EXPECT_EQ(RaycastHitPool::GetRaycastHitBuff(), buffer);
}

}  // namespace
}  // namespace thimbra
