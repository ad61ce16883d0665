/*
 * Checks the flights that leave a straight line or hop: homing, parabola, crook, sine, spiral,
 * thorn and Bezier. The number given to Param picks the flight that Init sets up, and the FlyParam
 * fields mean something different to each of them. After stepping, a test reads the bullet's
 * transform, the recorded callbacks or the flight object itself. Speeds and frame lengths are
 * chosen so that the expected position can be worked out by hand. The Bezier curve's arithmetic is
 * also tested on its own, without a room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "src/battle/bullets/BezierMaker.h"
#include "src/battle/bullets/BulletBezierFly.h"
#include "src/battle/bullets/BulletCrookFly.h"
#include "src/battle/bullets/BulletParabolicFly.h"
#include "src/battle/bullets/BulletTrackFly.h"
#include "src/battle/bullets/BulletTrackThornFly.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class BulletCurvedFlightsTest : public test::BattleRoom {
protected:
    test::BulletRecord record;

    // Use after Init, once the bullet has its flight. The cast is to a reference, so a bullet
    // running another flight throws std::bad_cast and fails the test instead of yielding a null
    // pointer.
    template <class Fly>
    const Fly& Flight(const BulletScript& bullet) {
        return dynamic_cast<const Fly&>(*bullet.Fly());
    }
    // A bare object with no collider and no pawn: bullets can steer toward it but cannot hit it.
    eng::SceneObject& Target(Vector3 position) {
        eng::SceneObject& target = Spawn("target");
        target.GetTransform().SetPosition(position);
        return target;
    }
};

TEST_F(BulletCurvedFlightsTest, HomingTurnsAtItsRateTowardATargetAheadButNotBehind) {
    struct Case {
        float targetAngle;
        float expectedTurn;
    };
    // FlyParam1 is the turn rate in degrees a second, so 90 over a 1/60 s frame allows 1.5
    // degrees. At 30 the full step is taken, at -30 the same to the other side, at 1 the turn
    // stops at the remaining 1 degree, and at 120 the target is behind and ignored.
    for (Case c : {Case{30, 1.5f}, Case{-30, -1.5f}, Case{1, 1}, Case{120, 0}}) {
        ResetEngine();
        const float radians = c.targetAngle * 3.14159265f / 180;
        // Set 1000 units away while the bullet crawls at 0.01, so the bearing stays the same to
        // within the test's tolerance.
        eng::SceneObject& target = Target(Vector3{std::sin(radians), 0, std::cos(radians)} * 1000);
        BulletScript& bullet = AddBullet({0, 0, 0}, record);
        bullet.SetTrackTarget(&target);
        BulletScriptParam param = Param(8, {0, 0, 1}, 0.01f, 100, kMonsters);
        param.FlyParam1 = 90;
        bullet.Init(param);
        StepFrames(1, 1.0f / 60);  // at the start point: not farther than FlyParam2 (0) yet
        EXPECT_EQ(Flight<BulletTrackFly>(bullet).TravelDirection(), (Vector3{0, 0, 1}));
        StepFrames(1, 1.0f / 60);
        const Vector3 dir = Flight<BulletTrackFly>(bullet).TravelDirection();
        EXPECT_NEAR(std::atan2(dir.x, dir.z) * 180 / 3.14159265f, c.expectedTurn, 1e-3f) << c.targetAngle;
    }
}

TEST_F(BulletCurvedFlightsTest, HomingWaitsForItsStartDistanceAndNeverResumesAfterAPass) {
    eng::SceneObject& target = Target({100, 0, 100});
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.SetTrackTarget(&target);
    // Speed 16 over 1/16 s is one unit a frame. The start distance of 2.5 is first exceeded at 3
    // units, so the turn comes in the fourth frame.
    BulletScriptParam param = Param(8, {0, 0, 1}, 16, 100, kMonsters);
    param.FlyParam1 = 90;
    param.FlyParam2 = 2.5f;
    bullet.Init(param);
    Step(3);  // 3 units flown: homing checked at 0, 1 and 2
    EXPECT_EQ(Flight<BulletTrackFly>(bullet).TravelDirection(), (Vector3{0, 0, 1}));
    Step();
    EXPECT_GT(Flight<BulletTrackFly>(bullet).TravelDirection().x, 0);
    // The target still lies ahead and to the side, so a bullet that went on homing would leave +z
    // again within the three frames that follow.
    bullet.Pass({0, 0, 1});
    EXPECT_FALSE(Flight<BulletTrackFly>(bullet).IsTracking());
    Step(3);
    EXPECT_EQ(Flight<BulletTrackFly>(bullet).TravelDirection(), (Vector3{0, 0, 1}));
}

TEST_F(BulletCurvedFlightsTest, HomingPiercesOnlyDestructionPawns) {
    AddPawn({0, 1, 3}, 1, PawnType::Destruction);
    AddPawn({0, 1, 6}, 2, PawnType::Monster);
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(8, {0, 0, 1}, 8, 100, kMonsters);
    // Both pawns are on the Monster layer and in the mask; with Pierce set, the pawn type alone
    // decides which one stops the bullet. In 1.5 s it could fly 12 units, well past the monster.
    param.Pierce = true;
    bullet.Init(param);
    StepUntil(1.5f);
    ASSERT_GE(record.hits.size(), 2u);
    EXPECT_EQ(record.hits[0].PawnID, 1);
    EXPECT_EQ(record.hits[1].PawnID, 2);
    EXPECT_EQ(record.hits[1].PierceCount, 1);
    ASSERT_FALSE(record.moveEnds.empty());
    EXPECT_NEAR(record.moveEnds[0].z, 5.5f, 0.05f) << "stopped at the monster";
}

TEST_F(BulletCurvedFlightsTest, HomingEndsAtTheFirstContactSoABouncedBulletFliesStraightOn) {
    AddWall({0, 0, 5.5f}, {10, 2, 1});  // face at z = 5
    // Behind the bullet on its way out (not followed), 18° off its course once it has bounced back.
    eng::SceneObject& target = Target({5, 0, -10});
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.SetTrackTarget(&target);
    BulletScriptParam param = Param(8, {0, 0, 1}, 8, 100, kMonsters | kWalls);
    param.FlyParam1 = 90;
    param.BounceCount = 1;
    bullet.Init(param);
    StepUntil(1);
    ASSERT_EQ(record.hits.size(), 1u);
    EXPECT_EQ(record.hits[0].BounceCount, 1);
    EXPECT_NEAR(record.hits[0].Position.z, 5, 1e-3f);
    const BulletTrackFly& fly = Flight<BulletTrackFly>(bullet);
    EXPECT_FALSE(fly.IsTracking());
    EXPECT_EQ(fly.TravelDirection(), (Vector3{0, 0, -1}));
    // Compared exactly, because a single frame of homing after the bounce would already have
    // pulled the bullet sideways. At 8 units a second it covers 5 out and about 3 back in this
    // second.
    EXPECT_EQ(bullet.GetTransform().Position().x, 0);
    EXPECT_LT(bullet.GetTransform().Position().z, 3) << "several frames flown since the bounce";
}

TEST_F(BulletCurvedFlightsTest, ParabolaStartsUpAt4Point9AndLandsAfterOneSecond) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(2, {1, 0, 0}, 10, 100, kMonsters);
    // Ten units at speed 10 take 1 s. To come back to its own height in that time under 9.8 the
    // bullet must start at 9.8 / 2 = 4.9, and at 0.5 s it is 2.45 - 1.225 = 1.225 up.
    param.TargetPosition = {10, 0, 0};
    bullet.Init(param);
    EXPECT_FLOAT_EQ(Flight<BulletParabolicFly>(bullet).VerticalStartSpeed(), 4.9f);
    StepUntil(0.5f);
    EXPECT_NEAR(bullet.GetTransform().Position().y, 1.225f, 1e-5f) << "below 2: drawn as computed";
    StepUntil(1 - kDt);
    EXPECT_TRUE(record.hits.empty());
    Step();
    ASSERT_EQ(record.hits.size(), 1u);
    EXPECT_EQ(record.hits[0].PawnID, 0);
    EXPECT_EQ(record.hits[0].Normal, (Vector3{0, 0, 1}));
    EXPECT_NEAR(record.hits[0].Position.x, 10, 1e-4f);
    EXPECT_EQ(record.hits[0].Position.y, 0);
    EXPECT_EQ(record.moveEnds.size(), 1u);
}

// Scripts fire from their frame step, so a bullet's first step often comes in the frame of its Init.
TEST_F(BulletCurvedFlightsTest, ParabolaFiredInAFrameDoesNotLandAtItsMuzzle) {
    class Gunner : public eng::Component {
    public:
        std::function<void()> fire;
        void OnFrame() override {
            // The exchange empties fire before the call, so the shot goes off in the first frame
            // and not again.
            if (fire) std::exchange(fire, nullptr)();
        }
    };
    Gunner& gunner = Spawn("gunner").AddComponent<Gunner>();  // steps before the bullet
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(2, {1, 0, 0}, 10, 100, kMonsters);
    param.TargetPosition = {10, 0, 0};
    // The muzzle is at height 0, the same as the landing height, so a first step with no flight
    // time behind it must not count as a landing. Init runs in the frame at 1/16 s, which moves
    // the landing to 1.0625.
    gunner.fire = [&] { bullet.Init(param); };
    Step();
    EXPECT_TRUE(record.hits.empty());
    EXPECT_TRUE(record.moveEnds.empty());
    StepUntil(1 + kDt);
    ASSERT_EQ(record.hits.size(), 1u) << "one landing, at the aim point";
    EXPECT_NEAR(record.hits[0].Position.x, 10, 1e-4f);
}

TEST_F(BulletCurvedFlightsTest, ParabolaDrawsHeightsAboveTwoAtAQuarter) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(2, {1, 0, 0}, 5, 100, kMonsters);
    param.TargetPosition = {20, 0, 0};  // 4 s in the air, 19.6 up at the start
    bullet.Init(param);
    StepUntil(0.5f);
    // Mean of the speeds at 0 and 0.5 s, times 0.5 s: (19.6 + 14.7) / 2 * 0.5 = 8.575. The part
    // above 2 is drawn at a quarter, which gives 3.64375.
    const float raw = 0.5f * (2 * 19.6f - 0.5f * 9.8f) * 0.5f;
    EXPECT_NEAR(bullet.GetTransform().Position().y, (raw - 2) * 0.25f + 2, 1e-4f);
}

TEST_F(BulletCurvedFlightsTest, ParabolaFliesThroughWallsWhileAboveItsStartHeight) {
    // From height 1 to (10, 0, 0) in one second: above the start until t = 0.796, the top at t = 0.4.
    // Walls, 3 high, across the arc: rising (x = 3), falling but still above the start (x = 6.5), below it (x = 9).
    for (float x : {3.0f, 6.5f, 9.0f}) AddWall({x, 1.5f, 0}, {0.2f, 3, 4});
    BulletScript& bullet = AddBullet({0, 1, 0}, record);
    BulletScriptParam param = Param(2, {1, 0, 0}, 10, 100, kMonsters | kWalls);
    param.TargetPosition = {10, 0, 0};
    bullet.Init(param);
    // Landing one unit below the start in 1 s needs 1 + v - 4.9 = 0, so v is 3.9.
    ASSERT_FLOAT_EQ(Flight<BulletParabolicFly>(bullet).VerticalStartSpeed(), 3.9f);
    StepUntil(1.5f);
    ASSERT_FALSE(record.hits.empty());
    // At x = 8.9, the near face of the last wall, the bullet is about 0.59 high, below its start
    // at 1. The two walls before it are reached while it is still higher than that.
    EXPECT_NEAR(record.hits[0].Position.x, 8.9f, 1e-3f) << "the first wall met below the start height";
    EXPECT_TRUE(eng::ApproxEqual(record.hits[0].Normal, {-1, 0, 0}, 1e-3f));
    EXPECT_EQ(record.hits[0].PawnID, 0);
}

TEST_F(BulletCurvedFlightsTest, CrookWithNoTurnRateFliesStraight) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.Init(Param(7, {0, 0, 1}, 8, 100, kMonsters));
    EXPECT_EQ(Flight<BulletCrookFly>(bullet).TurnRate(), 0);
    Step(8);
    EXPECT_EQ(bullet.GetTransform().Position().x, 0);
    EXPECT_NEAR(bullet.GetTransform().Position().z, 4, 1e-5f);
}

TEST_F(BulletCurvedFlightsTest, CrookTurnsUntilItIsSquareToItsCourse) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(7, {0, 0, 1}, 8, 100, kMonsters);
    param.FlyParam1 = param.FlyParam2 = 100;
    bullet.Init(param);
    StepUntil(2);
    // The angle grows by 100 / 16 = 6.25 degrees a frame: 87.5 after 14 frames is still under 90,
    // 93.75 after 15 is over and stays. The run lasts 32 frames, so a turn that went on would
    // show.
    EXPECT_FLOAT_EQ(Flight<BulletCrookFly>(bullet).CurrentAngle(), 100 * kDt * 15) << "one step past 90, then held";
}

TEST_F(BulletCurvedFlightsTest, SineDefaultsToWavelengthAndAmplitudeOne) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.Init(Param(9, {1, 0, 0}, 1, 100, kMonsters));
    StepUntil(0.25f);
    const Vector3 position = bullet.GetTransform().Position();
    EXPECT_NEAR(position.x, 0.25f, 1e-5f);
    // The swing is across the course, here on z. A quarter of a wavelength of 1 is its peak; the
    // side is left open, hence the absolute value.
    EXPECT_NEAR(std::fabs(position.z), 1, 1e-5f) << "a quarter wave out";
}

TEST_F(BulletCurvedFlightsTest, SpiralWithDefaultsTurnsHalfACircleASecondAndEndsAfterOne) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    // A maximum distance of 0 does not end this flight at once: move ends start after one second
    // and then come once a frame.
    bullet.Init(Param(10, {1, 0, 0}, 1, 0, kMonsters));
    StepUntil(0.5f);
    EXPECT_TRUE(eng::ApproxEqual(bullet.GetTransform().Position(), {0.5f, 0, 0}, 1e-5f));
    StepUntil(1);
    EXPECT_TRUE(record.moveEnds.empty());
    Step(3);
    EXPECT_EQ(record.moveEnds.size(), 3u);
}

TEST_F(BulletCurvedFlightsTest, ThornStrikesOnTheGroundForItsLifetime) {
    BulletScript& bullet = AddBullet({0, 2, 0}, record);
    // Lifetime is distance over speed, 10 / 5 = 2 s, and FlyParam1 is the time between strikes.
    // Strikes are reported with no pawn in the room, and Init drops the bullet from height 2 to
    // the ground.
    BulletScriptParam param = Param(11, {0, 0, 1}, 5, 10, kMonsters);
    param.FlyParam1 = 0.5f;
    bullet.Init(param);
    EXPECT_FLOAT_EQ(Flight<BulletTrackThornFly>(bullet).Lifetime(), 2);
    EXPECT_EQ(bullet.GetTransform().Position().y, 0);
    Step();
    ASSERT_EQ(record.hits.size(), 1u);
    EXPECT_EQ(record.hits[0].Position, (Vector3{0, 1, 1})) << "first hop of one unit, reported one up";
    EXPECT_EQ(record.hits[0].Normal, (Vector3{0, 1, 0}));
    StepUntil(2);
    // Strikes at 1/16 and every half second after: 0.5625, 1.0625, 1.5625.
    EXPECT_EQ(record.hits.size(), 4u);
    // The first hop is one unit, the three after it speed times interval, 5 * 0.5 = 2.5 each: 8.5
    // in total. The fifth strike would fall at 2.0625.
    EXPECT_NEAR(bullet.GetTransform().Position().z, 1 + 3 * 2.5f, 1e-4f);
    EXPECT_TRUE(record.moveEnds.empty());
    StepUntil(2.125f);
    EXPECT_FALSE(record.moveEnds.empty()) << "its lifetime is over";
}

TEST_F(BulletCurvedFlightsTest, ThornHopsTowardItsTarget) {
    eng::SceneObject& target = Target({3, 5, 0});
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    bullet.SetTrackTarget(&target);
    // A later hop could span 100 * 0.25 = 25 units but is cut to the 2 that remain after the
    // first. The target's height of 5 is ignored, as the thorn stays on the ground.
    BulletScriptParam param = Param(11, {0, 0, 1}, 100, 1000, kMonsters);
    param.FlyParam1 = 0.25f;
    bullet.Init(param);
    Step();
    EXPECT_TRUE(eng::ApproxEqual(bullet.GetTransform().Position(), {1, 0, 0}));
    StepUntil(0.5f);
    EXPECT_TRUE(eng::ApproxEqual(bullet.GetTransform().Position(), {3, 0, 0})) << "never beyond the target";
}

TEST_F(BulletCurvedFlightsTest, BezierEndsAtHeightPointOneAndKeepsReportingThere) {
    BulletScript& bullet = AddBullet({0, 0, 0}, record);
    BulletScriptParam param = Param(12, {1, 0, 0}, 20, 0, kMonsters);
    param.TargetPosition = {5, 3, 0};
    bullet.Init(param);
    const BulletBezierFly& fly = Flight<BulletBezierFly>(bullet);
    ASSERT_EQ(fly.Curve().Points().size(), 4u);
    EXPECT_EQ(fly.Curve().Points().back(), (Vector3{5, 0.1f, 0}));
    EXPECT_GE(fly.Curve().Points()[1].y, 0.3f * 5.0f - 1e-4f) << "the bend always rises";
    // The flight time is read from the flight, not worked out here; the three extra frames leave
    // room for at least two reports at the end point.
    StepUntil(fly.TotalTime() + 3 * kDt);
    ASSERT_GE(record.moveEnds.size(), 2u);
    EXPECT_EQ(bullet.GetTransform().Position(), (Vector3{5, 0.1f, 0}));
    EXPECT_EQ(record.hits.size(), record.moveEnds.size()) << "a hit without a pawn every frame at the end";
    EXPECT_EQ(record.hits[0].PawnID, 0);
    EXPECT_EQ(record.hits[0].Normal, (Vector3{0, 0, 1}));
}

TEST(BezierMakerTest, EndsAndTheBernsteinSum) {
    const BezierMaker curve({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    // Parameters outside 0 to 1 are clamped to the end points.
    EXPECT_EQ(curve.Bezier(-1), (Vector3{0, 0, 0}));
    EXPECT_EQ(curve.Bezier(2), (Vector3{2, 0, 0}));
    EXPECT_TRUE(eng::ApproxEqual(curve.Bezier(0.5f), {1, 1, 0}));
    // The weights at 0.25 are 0.5625, 0.375 and 0.0625, so x = 0.375 + 0.125 = 0.5 and y = 0.375 *
    // 2 = 0.75.
    EXPECT_TRUE(eng::ApproxEqual(curve.Bezier(0.25f), {0.5f, 0.75f, 0}));
    EXPECT_EQ(BezierMaker::Factorial(5), 120);
    EXPECT_EQ(BezierMaker::Factorial(0), 1);
}

}  // namespace
}  // namespace thimbra
