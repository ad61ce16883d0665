/*
 * Checks the flights that act along a straight line: the drop, the effect chain, the beam, the
 * flamer and the hit-slow bullet. Some of these stay in place and report along their reach, so the
 * tests look at how often a pawn, wall or bullet is reported as frames go by. The others move, and
 * there the position at the time of a report matters as well. Tests that loop over cases rebuild
 * the engine and empty the shared record between them.
 */
#include <gtest/gtest.h>

#include "src/battle/bullets/BulletHitSlowFly.h"
#include "src/battle/bullets/BulletLaserFly.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class BulletDirectFlightsTest : public test::BattleRoom {
protected:
    test::BulletRecord record;
};

TEST_F(BulletDirectFlightsTest, DropFallsFromHighAboveAndLandsAtHeightZero) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(3, {0, 0, 1}, 40, 100, kMonsters);
    // Gives the drop its x and z; its height of 3 is not where it lands, which is 0. The 0.25 s
    // delay is four frames, so after three the bullet has not moved.
    param.TargetPosition = {2, 3, 4};
    param.FlyParam1 = 0.25f;
    bullet.Init(param);
    EXPECT_EQ(bullet.GetTransform().Position(), (Vector3{2, 36, 4}));
    Step(3);
    EXPECT_EQ(bullet.GetTransform().Position(), (Vector3{2, 36, 4})) << "waits for its delay";
    StepUntil(2);
    ASSERT_FALSE(record.hits.empty());
    EXPECT_EQ(record.hits[0].PawnID, 0);
    EXPECT_EQ(record.hits[0].Position, (Vector3{2, 0, 4}));
    EXPECT_EQ(record.hits[0].Normal, (Vector3{0, 0, 1}));
    EXPECT_EQ(record.moveEnds.front(), (Vector3{2, 0, 4}));
}

TEST_F(BulletDirectFlightsTest, FxChainSpansToItsTargetAndReportsTheFirstThingOnTheLine) {
    AddPawn({0, 1, 3}, 5);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(4, {0, 0, 1}, 0, 0, kMonsters);
    // The chain stays level: its end is reported at the bullet's height of 1, not at the target's
    // 0. Its length of 5 goes into the z scale while the bullet itself stays put.
    param.TargetPosition = {0, 0, 5};
    bullet.Init(param);
    EXPECT_FLOAT_EQ(bullet.GetTransform().LocalScale().z, 5);
    Step(3);
    EXPECT_EQ(record.HitPawnIds(), (std::vector<int>{5})) << "once, under the repeat guard";
    ASSERT_EQ(record.moveEnds.size(), 3u);
    EXPECT_EQ(record.moveEnds[2], (Vector3{0, 1, 5}));
    EXPECT_EQ(bullet.GetTransform().Position(), (Vector3{0, 1, 0}));
}

TEST_F(BulletDirectFlightsTest, LaserStopsTwoShortOfTheWall) {
    struct Case {
        bool wall;
        float length;
    };
    // With no wall the length is the maximum distance less 2, so 8. With one, the check covers 2.3
    // behind plus 3.1 ahead less another 0.4, which is 5, and 2 less is 3. The mask holds just
    // monsters, yet the wall still shortens the beam.
    for (Case c : {Case{false, 8}, Case{true, 3}}) {
        ResetEngine();
        // The wall check starts 2 x 0.4 + 1.5 behind the bullet: a face at z = 3.1 lies 5 along it.
        if (c.wall) AddWall({0, 1, 3.6f}, {4, 2, 1});
        BulletScript& bullet = AddBullet({0, 1, 0}, record);
        bullet.Init(Param(5, {0, 0, 1}, 0, 10, kMonsters));
        Step();
        EXPECT_NEAR(dynamic_cast<const BulletLaserFly&>(*bullet.Fly()).Length(), c.length, 1e-3f);
        EXPECT_NEAR(bullet.GetTransform().LocalScale().z, c.length, 1e-3f);
        EXPECT_EQ(record.moveEnds.size(), 1u);
        // ResetEngine does not touch the record, so hits and move ends would carry over into the
        // next case.
        record = {};
    }
}

TEST_F(BulletDirectFlightsTest, LaserRepeatGuardReportsOnePawnOnceButTwoPawnsEveryFrame) {
    struct Case {
        int pawns;
        std::vector<int> expected;
    };
    // The guard holds back a repeat of the pawn reported last. With one pawn that silences frames
    // two and three; with two, each report makes the other pawn new again, giving six reports in
    // three frames.
    for (const Case& c : {Case{1, {1}}, Case{2, {1, 2, 1, 2, 1, 2}}}) {
        ResetEngine();
        for (int i = 0; i < c.pawns; ++i) AddPawn({0, 1, 2.0f + 2.0f * float(i)}, i + 1);
        BulletScript& bullet = AddBullet({0, 1, 0}, record);
        bullet.Init(Param(5, {0, 0, 1}, 0, 10, kMonsters));
        Step(3);
        EXPECT_EQ(record.HitPawnIds(), c.expected) << c.pawns;
        if (c.pawns == 2) {
            EXPECT_EQ(record.hits.back().PierceCount, 5) << "pierce count keeps growing";
        }
        record = {};
    }
}

TEST_F(BulletDirectFlightsTest, LaserBouncesPassesAndHitsBullets) {
    AddWall({0, 1, 8}, {10, 2, 1});
    AddPawn({0, 1, 3}, 4);
    test::BulletRecord otherRecord;
    BulletScript& other = AddBullet({0, 1, 5}, otherRecord);
    // AddBullet gives no collider, so without this the beam would have nothing to meet. The ID of
    // 33 tells this bullet from the default 1.
    other.Owner().AddComponent<eng::SphereCollider>().SetRadius(0.3f);
    BulletScriptParam otherParam = Param(0, {0, 0, 1}, 0, 0, 0);
    otherParam.ID = 33;
    other.Init(otherParam);

    BulletScript& laser = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(5, Vector3{0, 0, 1}, 0, 20, kMonsters | (1 << Layer::Bullet));
    param.Pass = true;
    param.BounceCount = 2;
    // One bounce is left: it raises the count to 2, which equals BounceCount, so later frames add
    // none. The reflected direction goes to the listeners while the beam itself stays as it was.
    param.CurBounceCount = 1;
    laser.Init(param);
    Step(3);
    EXPECT_EQ(record.hitBullets, (std::vector<int>{33}));
    EXPECT_EQ(record.passes.size(), 3u) << "every frame the pawn is nearest, without a budget";
    ASSERT_EQ(record.bounces.size(), 1u) << "until the bounce count reaches BounceCount";
    EXPECT_EQ(record.bounces[0].second, 2);
    EXPECT_NEAR(record.bounces[0].first.z, -1, 1e-3f);
    EXPECT_TRUE(eng::ApproxEqual(laser.GetTransform().Forward(), {0, 0, 1})) << "the beam keeps its course";
}

TEST_F(BulletDirectFlightsTest, FlamerWaitsThenReportsEverythingInReachEveryFrame) {
    AddPawn({0, 1, 2}, 1);
    AddWall({0, 1, 4}, {4, 2, 1});
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    // Reports begin in the frame at 0.5 s, the value passed as speed. The pawn and the wall both
    // lie within the reach of 6, and the wall does not hide behind the pawn.
    BulletScriptParam param = Param(6, {0, 0, 1}, 0.5f, 6, kMonsters | kWalls);
    param.CurBounceCount = 2;
    bullet.Init(param);
    StepUntil(0.4375f);
    EXPECT_TRUE(record.hits.empty());
    EXPECT_TRUE(record.moveEnds.empty());
    StepUntil(0.75f);
    EXPECT_EQ(record.moveEnds.size(), 5u);  // 0.5 to 0.75
    // The wall re-arms the guard each frame, so the pawn and the wall alternate.
    EXPECT_EQ(record.HitPawnIds(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(record.hits[0].BounceCount, 2);
}

TEST_F(BulletDirectFlightsTest, HitSlowReportsAPawnEveryFifthOfASecondWhileGrindingSlowly) {
    // The pawn spans z = 1 to 5. The bullet needs at most 0.25 s to reach it and then moves at 4 *
    // 0.5 = 2 a second, so at 2 s it is still inside and the slow step below can be measured.
    AddPawn({0, 1, 3}, 1, PawnType::Monster, Layer::Monster, 2);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(13, {0, 0, 1}, 4, 100, kMonsters);
    param.FlyParam1 = 0.5f;
    bullet.Init(param);
    StepUntil(2);
    ASSERT_GE(record.hits.size(), 3u);
    for (std::size_t i = 1; i < record.hitTimes.size(); ++i) {
        // Three frames are 0.1875 s, too short, so reports are at least four frames apart. The
        // small allowance covers float rounding in the difference.
        EXPECT_GE(record.hitTimes[i] - record.hitTimes[i - 1], 0.2f - 1e-5f);
    }
    const float z = bullet.GetTransform().Position().z;
    Step();
    EXPECT_FLOAT_EQ(bullet.GetTransform().Position().z - z, 4 * 0.5f * kDt) << "slow while touching";
}

TEST_F(BulletDirectFlightsTest, HitSlowStopsAtAWallWithoutMovingIntoIt) {
    AddWall({0, 1, 4}, {4, 2, 1});
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    bullet.Init(Param(13, {0, 0, 1}, 8, 100, kWalls));
    // Unhindered, the bullet would be at z = 8 by now; the wall's face is at 3.5.
    StepUntil(1);
    ASSERT_FALSE(record.moveEnds.empty());
    EXPECT_LT(bullet.GetTransform().Position().z, 3.5f);
    EXPECT_EQ(record.hits[0].PawnID, 0);
}

// The hit-slow flight's scripts hear a hit before the bullet takes the frame's step: a listener sees the bullet
// where it met the pawn, one step of 4 * kDt short of where the frame leaves it.
TEST_F(BulletDirectFlightsTest, HitSlowListenersSeeTheBulletBeforeItsStep) {
    AddPawn({0, 1, 1}, 1, PawnType::Monster, Layer::Monster, 0.5f);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    std::vector<float> seenAt;
    bullet.onHit.AddListener([&](const BulletHitInfo&) { seenAt.push_back(bullet.GetTransform().Position().z); });
    // FlyParam1 is left at its default, so touching the pawn does not slow this step: it is the
    // full 4 / 16 = 0.25.
    bullet.Init(Param(13, {0, 0, 1}, 4, 100, kMonsters));
    Step();
    ASSERT_EQ(seenAt.size(), 1u);
    EXPECT_FLOAT_EQ(seenAt[0], 0);
    EXPECT_FLOAT_EQ(bullet.GetTransform().Position().z, 4 * kDt);
}

}  // namespace
}  // namespace thimbra
