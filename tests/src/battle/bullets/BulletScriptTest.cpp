/*
 * Checks what a bullet reports and which state it keeps when it is driven by direct calls or by
 * stepped frames. AddBullet ties a bullet to a BulletRecord; Init stores a BulletScriptParam and
 * starts a flight if the fly type has one; frames of 1/16 s then move the bullet, and its hits,
 * passes and move ends collect in the record for the assertions. The later tests call Stop, Init,
 * Pass or BonusPass from inside an event. They pin down the order of one contact: the hit first,
 * then the pass, then the pierce or the move end.
 */
#include <gtest/gtest.h>

#include <array>

#include "src/battle/BattleData.h"
#include "src/battle/bullets/BulletStraightFly.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class BulletScriptTest : public test::BattleRoom {
protected:
    test::BulletRecord record;
};

TEST_F(BulletScriptTest, RadiusDefaultsAndHitGeometryReachBehindAndBeyondTheBullet) {
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    // Zero and negative radii both count as unset and give way to the default in BattleData.
    for (float radius : {0.0f, -2.0f}) {
        BulletScriptParam param = Param(0, {0, 0, 1}, 0, 0, 0);
        param.Radius = radius;
        bullet.Init(param);
        EXPECT_FLOAT_EQ(bullet.Radius(), BattleData::BulletRadius) << radius;
    }
    BulletScriptParam param = Param(0, {0, 0, 1}, 0, 0, 0);
    param.Radius = 0.5f;
    bullet.Init(param);
    EXPECT_TRUE(eng::ApproxEqual(bullet.GetHitOrigin(false, {0, 0, 1}), {0, 1, -1}));
    EXPECT_TRUE(eng::ApproxEqual(bullet.GetHitOrigin(true, {0, 0, 1}), {0, 1, -2.5f}));
    // The length adds up the pull-back of the origin, the distance asked for and the radius: 1 + 2
    // + 0.5 = 3.5, and with the flag on 2.5 + 2 + 0.5 = 5.
    EXPECT_FLOAT_EQ(bullet.GetHitCheckDis(false, 2), 3.5f);
    EXPECT_FLOAT_EQ(bullet.GetHitCheckDis(true, 2), 5);
}

TEST_F(BulletScriptTest, AFirstCheckLeavesTheSceneLayerOut) {
    AddBox({0, 1, 3}, {4, 2, 1}, Layer::Scene);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    bullet.Init(Param(0, {0, 0, 1}, 0, 0, 0));
    eng::PhysicsHit hit;
    // The mask holds nothing but the scene layer and the first check takes that layer out, so
    // nothing is left to hit. With the flag off the same call finds the box, whose near face is at
    // 3 - 0.5 = 2.5.
    EXPECT_FALSE(bullet.CheckHit(true, {0, 0, 1}, hit, 5, 1 << Layer::Scene));
    ASSERT_TRUE(bullet.CheckHit(false, {0, 0, 1}, hit, 5, 1 << Layer::Scene));
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    std::array<eng::PhysicsHit, 4> hits;
    EXPECT_EQ(bullet.CheckHitAll(true, {0, 0, 1}, 5, hits, 1 << Layer::Scene), 1) << "all hits keep the mask";
}

// The guard is the pawn ID kept in the bullet's parameters: a guarded contact with that ID is
// dropped, another one is reported and its ID becomes the new guard. Starting from 7 the guarded
// calls give A dropped, B 8, B dropped, A 7, null 0, and A 7 again because the null contact came
// between.
TEST_F(BulletScriptTest, RepeatGuardReportsOnePawnOnceUntilAnotherContactRearmsIt) {
    PawnScript& a = AddPawn({5, 0, 0}, 7);
    PawnScript& b = AddPawn({-5, 0, 0}, 8);
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(0, {0, 0, 1}, 0, 0, 0);
    param.LastHitPawnID = 7;
    bullet.Init(param);

    bullet.InvokeHit(&a, {1, 1, 1}, {0, 0, -1}, 0, 0, true);  // the guard's start value holds A back
    bullet.InvokeHit(&b, {1, 1, 1}, {0, 0, -1}, 0, 0, true);
    bullet.InvokeHit(&b, {1, 1, 1}, {0, 0, -1}, 0, 0, true);
    bullet.InvokeHit(&a, {1, 1, 1}, {0, 0, -1}, 0, 0, true);
    bullet.InvokeHit(nullptr, {1, 1, 1}, {0, 0, -1}, 0, 0, true);
    bullet.InvokeHit(&a, {1, 1, 1}, {0, 0, -1}, 0, 0, true);
    bullet.InvokeHit(&a, {1, 1, 1}, {0, 0, -1}, 2, 3, false);  // without the guard
    EXPECT_EQ(record.HitPawnIds(), (std::vector<int>{8, 7, 0, 7, 7}));
    EXPECT_EQ(record.hits.back().PierceCount, 2);
    EXPECT_EQ(record.hits.back().BounceCount, 3);
    EXPECT_EQ(bullet.Param().LastHitPawnID, 7);
}

TEST_F(BulletScriptTest, AZeroPointOnAPawnReportsThePawnRaisedByOne) {
    PawnScript& pawn = AddPawn({2, 0, 3}, 4);
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    // A contact point of zero on a pawn is replaced by the pawn's position plus 1 in y, so (2, 0,
    // 3) becomes (2, 1, 3). Without a pawn the zero is reported as it is.
    bullet.InvokeHit(&pawn, {0, 0, 0}, {0, 0, -1}, 0, 0, false);
    bullet.InvokeHit(nullptr, {0, 0, 0}, {0, 0, -1}, 0, 0, false);
    ASSERT_EQ(record.hits.size(), 2u);
    EXPECT_EQ(record.hits[0].Position, (Vector3{2, 1, 3}));
    EXPECT_EQ(record.hits[1].Position, (Vector3{0, 0, 0}));
}

TEST_F(BulletScriptTest, HitBulletGuardSkipsTheLastBulletAndDestroyedOnes) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    test::BulletRecord otherRecord;
    BulletScript& other = AddBullet({0, 0, 5}, otherRecord);
    BulletScriptParam param = Param(0, {0, 0, 1}, 0, 0, 0);
    param.ID = 12;
    other.Init(param);
    bullet.InvokeHitBullet(&other, {}, {});
    bullet.InvokeHitBullet(&other, {}, {});
    bullet.InvokeHitBullet(nullptr, {}, {});
    EXPECT_EQ(record.hitBullets, (std::vector<int>{12}));
    EXPECT_EQ(bullet.LastHitBulletID(), 12);
}

TEST_F(BulletScriptTest, UnknownFlyTypesLeaveTheBulletStillAndPassEndsIt) {
    for (int flyType : {0, 14}) {
        BulletScript& bullet = AddBullet({0, 0, 0}, record);
        bullet.Init(Param(flyType, {0, 0, 1}, 10, 10, kMonsters));
        Step(3);
        EXPECT_FALSE(bullet.HasFlight());
        EXPECT_EQ(bullet.GetTransform().Position(), (Vector3{0, 0, 0}));
        EXPECT_TRUE(record.moveEnds.empty());
        // With no flight to send on a new course, Pass raises the move end instead.
        bullet.Pass({1, 0, 0});
        EXPECT_EQ(record.moveEnds.size(), 1u) << flyType;
        record = {};
    }
}

TEST_F(BulletScriptTest, InitResetsPassStateButKeepsTheTrackTarget) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    eng::SceneObject& target = Spawn("target");
    // These three calls come before Init to show what it clears and what it carries over. A bonus
    // pass meant for the new flight has to be granted after Init.
    bullet.SetTrackTarget(&target);
    bullet.SetPass();
    bullet.BonusPass();
    bullet.Init(Param(1, {0, 0, 2}, 10, 10, kMonsters));
    EXPECT_FALSE(bullet.InPass());
    EXPECT_EQ(bullet.BonusPassCount(), 0);
    EXPECT_EQ(bullet.TrackTarget(), &target);
    EXPECT_EQ(bullet.Param().Direction, (Vector3{0, 0, 2})) << "the stored record keeps the raw direction";
    EXPECT_TRUE(eng::ApproxEqual(bullet.GetTransform().Forward(), {0, 0, 1}));
}

TEST_F(BulletScriptTest, ReturnReplacesTheFlightClearsTheTargetAndFliesBack) {
    eng::SceneObject& home = Spawn("home");
    home.GetTransform().SetPosition({0, 0, -5});
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.SetTrackTarget(&home);
    bullet.Init(Param(1, {0, 0, 1}, 8, 100, kMonsters));
    Step(4);
    bullet.Return(&home.GetTransform());
    EXPECT_FALSE(bullet.HasFlight());
    EXPECT_TRUE(bullet.IsReturning());
    EXPECT_EQ(bullet.TrackTarget(), nullptr);
    StepUntil(2);
    ASSERT_FALSE(record.moveEnds.empty());
    EXPECT_LT(eng::Distance(bullet.GetTransform().Position(), {0, 0, -5}), 0.5f);
}

TEST_F(BulletScriptTest, AReturnThatStartsAtItsTargetArrivesOnItsFirstFrame) {
    eng::SceneObject& home = Spawn("home");
    home.GetTransform().SetPosition({0.3f, 4, 0});  // the height does not count
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    // A return needs no Init before it. Across the ground the target is 0.3 away, which already
    // counts as arrived, so a single frame raises the move end.
    bullet.Return(&home.GetTransform());
    Step();
    EXPECT_EQ(record.moveEnds.size(), 1u);
}

TEST_F(BulletScriptTest, ASubscriberMayStopTheBulletDuringItsHit) {
    AddWall({0, 1, 3}, {4, 2, 1});
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    // Stop runs while the flight's own step is still in progress, so the flight must stay usable
    // until that step returns.
    bullet.onHit.AddListener([&bullet](const BulletHitInfo&) { bullet.Stop(); });
    bullet.Init(Param(1, {0, 0, 1}, 8, 100, kWalls));
    StepUntil(1);
    EXPECT_EQ(record.hits.size(), 1u);
    EXPECT_EQ(record.moveEnds.size(), 1u) << "the step that raised the hit runs to its end";
    EXPECT_FALSE(bullet.HasFlight());
}

TEST_F(BulletScriptTest, ASubscriberMayInitTheBulletAgainDuringItsMoveEnd) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bool relaunched = false;
    bullet.onMoveEnd.AddListener([&](Vector3) {
        if (relaunched) return;
        relaunched = true;
        bullet.Init(Param(1, {1, 0, 0}, 16, 100, kMonsters));
    });
    // At speed 16 a frame covers 1 unit, so the distance of 1.5 is passed on the second frame, at
    // z = 2. The 14 frames left until 1 s carry the second flight about 14 units along x.
    bullet.Init(Param(1, {0, 0, 1}, 16, 1.5f, kMonsters));
    StepUntil(1);
    ASSERT_TRUE(relaunched);
    EXPECT_EQ(record.moveEnds.size(), 1u);
    const Vector3 position = bullet.GetTransform().Position();
    EXPECT_NEAR(position.z, 2, 1e-4f) << "stopped where the first flight ended";
    EXPECT_GT(position.x, 10) << "the second flight went on along x";
}

TEST_F(BulletScriptTest, APassThatHoldsTheBulletCountsNoPierce) {
    struct Case {
        bool hold;
        std::vector<int> pierceCounts;
    };
    // A plain pass pierces the first pawn, so the second hit reports 1. A pass answered with
    // SetPass holds the bullet there and nothing is pierced, so the second hit still reports 0.
    for (const Case& c : {Case{false, {0, 1}}, Case{true, {0, 0}}}) {
        // The pawns of the round before must be gone, and StepUntil takes an absolute time, so the
        // second round depends on a clock that starts again.
        ResetEngine();
        RegisterBulletComponents();
        AddPawn({0, 1, 4}, 1);
        AddPawn({0, 1, 8}, 2);
        record = {};
        BulletScript& bullet = AddBullet({0, 1, 0}, record);
        bullet.onPass.AddListener([&bullet, &c](Vector3, int id) {
            if (!c.hold || id != 1) return;
            bullet.SetPass();
            bullet.Pass({0, 0, 1});
        });
        BulletScriptParam param = Param(1, {0, 0, 1}, 8, 12, kMonsters);
        param.Pass = true;
        param.Pierce = true;
        bullet.Init(param);
        StepUntil(1.4f);
        ASSERT_EQ(record.HitPawnIds(), (std::vector<int>{1, 2})) << c.hold;
        EXPECT_EQ(record.hits[0].PierceCount, c.pierceCounts[0]) << c.hold;
        EXPECT_EQ(record.hits[1].PierceCount, c.pierceCounts[1]) << c.hold;
        EXPECT_EQ(record.passes.size(), 2u) << c.hold;
    }
}

TEST_F(BulletScriptTest, ABonusPassGrantedDuringAHitCountsForThatContact) {
    AddPawn({0, 1, 4}, 1);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    // The hit event comes before the bullet looks at its pass allowance, so a bonus granted here
    // already lets the same contact raise a pass.
    bullet.onHit.AddListener([&bullet](const BulletHitInfo&) { bullet.BonusPass(); });
    bullet.Init(Param(1, {0, 0, 1}, 8, 12, kMonsters));  // no pass allowance of its own
    StepUntil(1);
    ASSERT_EQ(record.passes.size(), 1u);
    EXPECT_EQ(record.passes[0].second, 1);
}

TEST_F(BulletScriptTest, ABulletRelaunchedDuringAPierceStartsItsNewFlightWithNothingPierced) {
    AddPawn({0, 1, 4}, 1);
    AddPawn({4, 1, 20}, 2);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    bool relaunched = false;
    bullet.onHit.AddListener([&](const BulletHitInfo&) {
        if (relaunched) return;
        relaunched = true;
        // This runs inside the hit on pawn 1. The bullet is moved first so that the new course
        // along x starts at z = 20 and meets pawn 2. When the interrupted step goes on, it must
        // not add its own pierce to the new flight.
        bullet.GetTransform().SetPosition({0, 1, 20});
        BulletScriptParam param = Param(1, {1, 0, 0}, 8, 12, kMonsters);
        param.Pierce = true;
        bullet.Init(param);
    });
    BulletScriptParam param = Param(1, {0, 0, 1}, 8, 12, kMonsters);
    param.Pierce = true;
    bullet.Init(param);
    StepUntil(1.5f);
    ASSERT_EQ(record.HitPawnIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(record.hits[1].PierceCount, 0) << "the first flight's pierce is not counted on the second";
}

}  // namespace
}  // namespace thimbra
