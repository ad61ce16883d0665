/*
 * Flies bullets straight ahead with fly type 1 and checks how the flight treats pawns, walls, its
 * speed and its distance. Init starts the flight, each frame of 1/16 s moves the bullet and looks
 * for contacts, and the record keeps what was reported. A pierced pawn or a wall with a bounce
 * left lets the bullet go on; otherwise the contact raises a move end. A move end does not stop
 * the flight, which goes on reporting until a listener or caller acts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src/battle/bullets/BulletStraightFly.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class BulletStraightFlyTest : public test::BattleRoom {
protected:
    test::BulletRecord record;

    // The bullet must have a flight, so call this after Init and not after Stop. A flight of
    // another type makes the cast throw std::bad_cast, which fails the test.
    const BulletStraightFly& Flight(const BulletScript& bullet) {
        return dynamic_cast<const BulletStraightFly&>(*bullet.Fly());
    }
};

TEST_F(BulletStraightFlyTest, PierceReportsEachPawnOnceWithGrowingPierceCounts) {
    AddPawn({0, 1, 4}, 1);
    AddPawn({0, 1, 8}, 2);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(1, {0, 0, 1}, 8, 14, kMonsters);
    param.Pierce = true;
    bullet.Init(param);
    // 1.4 s at speed 8 is 11.2 units: past both pawns but short of the distance of 14, so no move
    // end is due yet.
    StepUntil(1.4f);
    EXPECT_EQ(record.HitPawnIds(), (std::vector<int>{1, 2}));
    ASSERT_EQ(record.hits.size(), 2u);
    EXPECT_EQ(record.hits[0].PierceCount, 0);
    EXPECT_EQ(record.hits[1].PierceCount, 1);
    EXPECT_NEAR(record.hits[0].Position.z, 3.5f, 0.05f) << "the contact on the first pawn's surface";
    EXPECT_TRUE(record.moveEnds.empty()) << "a piercing bullet flies on";
    StepUntil(2.5f);
    EXPECT_FALSE(record.moveEnds.empty()) << "until its distance is flown";
}

TEST_F(BulletStraightFlyTest, WithoutPierceThePawnEndsTheFlight) {
    AddPawn({0, 1, 4}, 1);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    bullet.Init(Param(1, {0, 0, 1}, 8, 12, kMonsters));
    StepUntil(1);
    EXPECT_EQ(record.HitPawnIds(), (std::vector<int>{1}));
    ASSERT_FALSE(record.moveEnds.empty());
    EXPECT_NEAR(record.moveEnds[0].z, 3.5f, 0.05f);
}

TEST_F(BulletStraightFlyTest, BouncesOffAWallHorizontallyAndStopsAtTheNext) {
    AddWall({0, 1, 4}, {20, 2, 1});   // face at z = 3.5
    AddWall({0, 1, -3}, {20, 2, 1});  // face at z = -2.5
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    // The course sinks 0.2 for each unit along z, so it meets the first wall at about y = 1 - 0.7
    // = 0.3, still within the wall's height of 0 to 2. On the way back it covers 6 units in z and
    // as many in x, ending near x = 9.5, which is why the walls reach to x = 10.
    BulletScriptParam param = Param(1, Vector3{1, -0.2f, 1}, 8, 100, kWalls);
    param.BounceCount = 1;
    bullet.Init(param);
    StepUntil(3);
    ASSERT_GE(record.hits.size(), 2u);
    // The count already includes the bounce being reported. The second wall reports 1 again
    // because no bounce was left to spend on it.
    EXPECT_EQ(record.hits[0].BounceCount, 1);
    EXPECT_EQ(record.hits[0].PawnID, 0);
    EXPECT_NEAR(record.hits[0].Position.z, 3.5f, 1e-3f);
    EXPECT_EQ(record.hits[1].BounceCount, 1);
    EXPECT_NEAR(record.hits[1].Position.z, -2.5f, 1e-3f);
    ASSERT_FALSE(record.moveEnds.empty());
    EXPECT_NEAR(record.moveEnds[0].z, -2.5f, 1e-3f);
    // Resting on the second wall it reports the wall and its end again every frame, until the scripts act.
    EXPECT_EQ(record.moveEnds.size(), record.hits.size() - 1);
    const Vector3 reflected = Flight(bullet).Direction();
    EXPECT_FLOAT_EQ(reflected.y, 0) << "the bounced course is horizontal";
    EXPECT_NEAR(reflected.x, std::sqrt(0.5f), 2e-3f);
    EXPECT_NEAR(reflected.z, -std::sqrt(0.5f), 2e-3f);
}

TEST_F(BulletStraightFlyTest, AWallAndAPawnAtTheSameDistanceGoToThePawn) {
    AddWall({0, 1, 4}, {4, 2, 1});  // both faces at z = 3.5
    // The pawn's box has the wall's centre and size, so the two contacts tie exactly and the
    // choice between them decides.
    AddBox({0, 1, 4}, {4, 2, 1}, Layer::Monster).AddComponent<PawnScript>().PawnID = 9;
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(1, {0, 0, 1}, 8, 100, kWalls | kMonsters);
    param.Radius = 0.01f;
    bullet.Init(param);
    StepUntil(1);
    ASSERT_FALSE(record.hits.empty());
    EXPECT_EQ(record.hits[0].PawnID, 9);
}

TEST_F(BulletStraightFlyTest, DeceleratesAfterItsBoostDistanceDownToTheLeastSpeed) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(1, {0, 0, 1}, 8, 1000, kMonsters);
    param.FlyParam1 = 4;
    param.FlyParam2 = -20;
    bullet.Init(param);
    // Frame k runs at time k/16: the boost of 4 / 8 = 0.5 s holds through frame 8, then -20 x 1/16 a frame.
    const float expected[] = {8, 8, 8, 8, 8, 8, 8, 8, 6.75f, 5.5f, 4.25f, 3, 1.75f, 1, 1, 1};
    for (float speed : expected) {
        Step();
        EXPECT_FLOAT_EQ(Flight(bullet).Speed(), speed) << "at " << Now();
    }
    // Each frame moves by the speed it has just set: eight frames at 8 make 4 units, and the
    // slower eight add 24.25 / 16, so the bullet ends near z = 5.52.
    EXPECT_NEAR(bullet.GetTransform().Position().z, 8 * 0.5f + (6.75f + 5.5f + 4.25f + 3 + 1.75f + 3) / 16, 1e-4f);
}

TEST_F(BulletStraightFlyTest, PassBudgetIsTwoPlusBonus) {
    for (int bonus : {0, 1}) {
        // The second round runs 100 units further along z with IDs from 11, out of reach of the
        // first round's pawns.
        for (int i = 0; i < 5; ++i) AddPawn({0, 1, 3.0f * float(i + 1) + 100.0f * float(bonus)}, 10 * bonus + i + 1);
        test::BulletRecord passing;
        BulletScript& bullet = AddBullet({0, 1, 100.0f * float(bonus)}, passing);
        BulletScriptParam param = Param(1, {0, 0, 1}, 16, 20, kMonsters);
        param.Pass = true;
        param.Pierce = true;
        bullet.Init(param);
        // Init sets the bonus count back to zero, so the bonus has to follow it.
        for (int i = 0; i < bonus; ++i) bullet.BonusPass();
        StepFrames(30, kDt);
        EXPECT_EQ(passing.hits.size(), 5u);
        EXPECT_EQ(passing.passes.size(), std::size_t(2 + bonus));
        EXPECT_EQ(passing.passes[0].second, 10 * bonus + 1);
    }
}

TEST_F(BulletStraightFlyTest, APassAnsweredWithSetPassHoldsTheBulletAtTheContact) {
    AddPawn({0, 1, 4}, 1);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    bullet.onPass.AddListener([&bullet](Vector3, int) { bullet.SetPass(); });
    BulletScriptParam param = Param(1, {0, 0, 1}, 8, 100, kMonsters);
    param.Pass = true;
    bullet.Init(param);
    while (record.passes.empty() && Now() < 1) Step();
    // The loop gives up at 1 s if no pass comes; this check then ends the test before passes[0] is
    // read.
    ASSERT_EQ(record.passes.size(), 1u);
    EXPECT_TRUE(record.moveEnds.empty()) << "no move end although the bullet does not pierce";
    EXPECT_EQ(bullet.GetTransform().Position(), record.passes[0].first);
    EXPECT_TRUE(bullet.InPass()) << "set by the subscriber, cleared only before the next pass event";

    bullet.Pass({1, 0, 0});
    const Vector3 passedAt = bullet.GetTransform().Position();
    Step(4);
    EXPECT_NEAR(bullet.GetTransform().Position().x - passedAt.x, 2, 1e-4f) << "the new course";
    EXPECT_TRUE(record.moveEnds.empty());
}

TEST_F(BulletStraightFlyTest, RaisesMoveEndEveryFrameBeyondItsDistance) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.Init(Param(1, {0, 0, 1}, 16, 3.5f, kMonsters));
    // A frame covers 1 unit, so frames 1 to 3 stay within the distance of 3.5 and the next three
    // each raise a move end.
    Step(6);
    EXPECT_EQ(record.moveEnds.size(), 3u);  // at 4, 5 and 6 units
    EXPECT_NEAR(record.moveEnds[0].z, 4, 1e-5f);
}

}  // namespace
}  // namespace thimbra
