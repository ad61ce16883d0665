/*
 * Checks the motion of dropped items and of effects. A drop holds one current move, either a
 * bouncing throw or a straight flight to a collector, and raises onMoveEnd when it finishes; the
 * tests step the engine and compare positions and times with values worked out by hand. Effects
 * fly to a point or along a direction in a similar way, and the magic book turns towards its aim
 * target. Frames of a sixteenth of a second keep many of the expected values exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "src/battle/BattleData.h"
#include "src/battle/BattleRandom.h"
#include "src/battle/room/DropItemMoveParabolic.h"
#include "src/battle/room/DropItemMoveStraight.h"
#include "src/battle/room/DropItemScript.h"
#include "src/battle/room/FxMagicBookScript.h"
#include "src/battle/room/FxScript.h"
#include "tests/src/battle/room/RoomFixture.h"

namespace thimbra {
namespace {

using eng::Vector3;

// Times in sixteenths of a second, exact in binary, so that the arcs touch down on frames.
class DropsAndEffectsTest : public test::RoomFixture {
protected:
    DropItemScript& AddDrop(Vector3 position) {
        eng::SceneObject& object = Spawn("coin");
        object.GetTransform().SetPosition(position);
        auto& drop = object.AddComponent<DropItemScript>();
        drop.Init();
        return drop;
    }
    // Where the item touched the ground, and when, until its move ends.
    struct Touches {
        std::vector<Vector3> points;
        std::vector<float> times;
        float endTime = -1;
    };
    Touches Throw(DropItemScript& drop, Vector3 target, float delay, float moveTime) {
        Touches touches;
        drop.onMoveEnd.AddListener([this, &touches] { touches.endTime = Now(); });
        drop.StartMove(std::make_unique<DropItemMoveParabolic>(drop, target, delay, moveTime));
        // A step in the same frame as the throw (no time has passed): an item on the ground is not touching
        // down yet.
        drop.Update();
        // A touch is a frame at height 0 that follows one in the air, so an item lying on the
        // ground before its throw, or during a delay, is not counted.
        bool wasUp = false;
        // A negative endTime means that the move still runs. The limit of 10 s turns a throw that
        // never ends into a failed check instead of an endless loop.
        while (touches.endTime < 0 && Now() < 10) {
            Step();
            const Vector3 at = PositionOf(drop);
            if (at.y == 0 && wasUp) {
                touches.points.push_back(at);
                touches.times.push_back(Now());
            }
            wasUp = at.y > 0;
        }
        return touches;
    }
};

// The first arc lands on the target; each bounce takes half the time and a quarter of the ground of the one
// before; the throw ends at the touch whose vertical speed is below the bounce limit (T < 0.8: two bounces,
// T > 0.8: three).
TEST_F(DropsAndEffectsTest, AThrowLandsOnItsTargetAndBouncesAQuarterAsFarEachTime) {
    struct Case {
        float moveTime;
        std::vector<float> xs;
        std::vector<float> times;
    };
    // For T = 0.5 the first arc covers 4 in 0.5 s, the next 1 in 0.25 s and the last 0.25 in 0.125
    // s, which gives touches at x = 4, 5 and 5.25 and at 0.5, 0.75 and 0.875 s.
    for (const Case& c : {Case{0.5f, {4, 5, 5.25f}, {0.5f, 0.75f, 0.875f}},
                          Case{1, {4, 5, 5.25f, 5.3125f}, {1, 1.5f, 1.75f, 1.875f}}}) {
        // The expected times count from 0, so each case needs a fresh engine whose clock starts
        // again.
        ResetEngine();
        DropItemScript& drop = AddDrop({0, 0, 0});
        const Touches touches = Throw(drop, {4, 0, 0}, 0, c.moveTime);
        ASSERT_EQ(touches.points.size(), c.xs.size()) << "T = " << c.moveTime;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(touches.points[i].x, c.xs[i]) << "T = " << c.moveTime << ", touch " << i;
            EXPECT_FLOAT_EQ(touches.points[i].z, 0);
            EXPECT_FLOAT_EQ(touches.times[i], c.times[i]) << "T = " << c.moveTime << ", touch " << i;
        }
        EXPECT_FLOAT_EQ(touches.endTime, c.times.back()) << "move end at the last touch";
        EXPECT_EQ(drop.CurrentMove(), nullptr);
    }
}

TEST_F(DropsAndEffectsTest, AThrowWaitsForItsDelayAndComesBackToItsStartHeight) {
    DropItemScript& drop = AddDrop({1, 2, 1});
    std::vector<Vector3> path;
    // The delay is 5 frames and the throw 8, so the first arc comes down on frame 13, at 0.8125 s.
    // The target's height of 0 plays no part: the arc returns to the start height of 2.
    drop.StartMove(std::make_unique<DropItemMoveParabolic>(drop, Vector3{1, 0, 5}, 0.3125f, 0.5f));
    StepUntil(0.3125f);
    EXPECT_EQ(PositionOf(drop), (Vector3{1, 2, 1})) << "still for the delay";
    StepUntil(0.8125f);
    EXPECT_NEAR(PositionOf(drop).y, 2, 1e-4f) << "back at its start height after T";
    EXPECT_NEAR(PositionOf(drop).z, 5, 1e-4f);
}

TEST_F(DropsAndEffectsTest, MoveThrowDrawsItsTimeBetweenTheTwoThrowTimes) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        BattleRandom::Seed(seed);
        DropItemScript& drop = AddDrop({0, 0, 0});
        drop.MoveThrow({3, 0, 4}, 0);
        const auto* move = dynamic_cast<const DropItemMoveParabolic*>(drop.CurrentMove());
        ASSERT_NE(move, nullptr);
        EXPECT_GE(move->MoveTime(), BattleData::DropItemThrowTime[0]);
        EXPECT_LE(move->MoveTime(), BattleData::DropItemThrowTime[1]);
        // The way on the ground is 5 long (3 and 4 are the legs of the triangle). The upward speed
        // is half the time multiplied by gravity, so the item rises for T / 2 and falls for T / 2.
        EXPECT_FLOAT_EQ(move->HorizontalSpeed(), 5 / move->MoveTime());
        EXPECT_FLOAT_EQ(move->VerticalSpeed(), move->MoveTime() * 0.5f * BattleData::DropItemGravity);
    }
}

TEST_F(DropsAndEffectsTest, ACollectionEndsExactlyOnItsGoalEvenWhenTheCollectorMoves) {
    eng::SceneObject& collector = Spawn("collector");
    collector.GetTransform().SetPosition({0.1f, 0, 0});
    DropItemScript& near = AddDrop({0, 1, 0});
    int ends = 0;
    near.onMoveEnd.AddListener([&ends] { ++ends; });
    // The second argument is an offset from the collector, so the goal is (0.1, 1, 0), only 0.1
    // away.
    near.MoveStraightTo(&collector, {0, 1, 0});
    Step();
    EXPECT_EQ(PositionOf(near), (Vector3{0.1f, 1, 0})) << "the first step would pass the goal";
    EXPECT_EQ(ends, 1);

    near.MoveStraightTo(&collector, {0, 1, 0});  // already on its goal
    Step();
    EXPECT_EQ(ends, 2) << "an item already on its goal arrives";

    DropItemScript& far = AddDrop({0, 0, 0});
    collector.GetTransform().SetPosition({10, 0, 0});
    far.MoveStraightTo(&collector, {0, 0.5f, 0});
    // The reference leads into the running move, so its speed is read right after the first step,
    // long before the item can arrive.
    const auto& move = dynamic_cast<const DropItemMoveStraight&>(*far.CurrentMove());
    float lastEnd = -1;
    far.onMoveEnd.AddListener([this, &lastEnd] { lastEnd = Now(); });
    Step();
    EXPECT_FLOAT_EQ(move.Speed(), BattleData::DropItemCollectSpeed + kDt * BattleData::DropItemCollectAcceleration);
    while (lastEnd < 0 && Now() < 5) {
        // The collector walks 0.25 a frame, and the item has to aim at its present place each
        // time. A goal fixed at the start would leave the item at z = 0.
        collector.GetTransform().Translate({0, 0, 0.25f}, true);
        Step();
    }
    ASSERT_GE(lastEnd, 0);
    EXPECT_EQ(PositionOf(far), collector.GetTransform().Position() + Vector3(0, 0.5f, 0));
}

TEST_F(DropsAndEffectsTest, ACollectionWhoseCollectorIsGoneEndsWhereTheItemIs) {
    eng::SceneObject& collector = Spawn("collector");
    collector.GetTransform().SetPosition({10, 0, 0});
    DropItemScript& drop = AddDrop({0, 0, 0});
    int ends = 0;
    drop.onMoveEnd.AddListener([&ends] { ++ends; });
    drop.MoveStraightTo(&collector, {});
    Step();
    eng::Destroy(collector);
    // Destroy takes effect at the end of a frame, so the item still follows the collector during
    // this step. The position is read afterwards, and the next step is the first to find the
    // collector gone.
    Step();  // the collector answers until the end of this frame
    const Vector3 reached = PositionOf(drop);
    Step(2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(PositionOf(drop), reached);
}

TEST_F(DropsAndEffectsTest, AnEffectFliesToAPointForTheTimeTheWayTakesWithoutSnappingOntoIt) {
    auto& fx = Spawn("fx").AddComponent<FxScript>();
    fx.MoveTargetPos({0, 0, 0}, {0, 0, 10}, 5);
    EXPECT_NEAR(eng::Angle(fx.GetTransform().Forward(), {0, 0, 1}), 0, 1e-3f);
    // The way of 10 at speed 5 takes 2 s. Six frames of 0.3 s make 1.8 s and 9 units; the seventh
    // would reach 2.1 s, so the flight ends there without moving the effect the last unit.
    StepFrames(7, 0.3f);
    EXPECT_EQ(fx.CurrentFly(), nullptr);
    EXPECT_NEAR(fx.GetTransform().Position().z, 9, 1e-4f) << "six frames of 1.5 fit in the two seconds";

    fx.MoveTargetPos({1, 0, 0}, {1, 0, 0}, 5);
    Step();
    EXPECT_EQ(fx.CurrentFly(), nullptr) << "from = to ends at once";
    EXPECT_EQ(fx.GetTransform().Position(), (Vector3{1, 0, 0}));
}

TEST_F(DropsAndEffectsTest, AnEffectFliesOnInADirectionUntilItIsDisposed) {
    eng::SceneObject& object = Spawn("fx");
    auto& fx = object.AddComponent<FxScript>();
    // The direction has length 3 but only its heading counts: 4 s at speed 2 gives 8, not 24.
    fx.MoveDir({0, 1, 0}, {3, 0, 0}, 2);
    EXPECT_NEAR(eng::Angle(fx.GetTransform().Forward(), {1, 0, 0}), 0, 1e-3f);
    StepUntil(4);
    EXPECT_NEAR(fx.GetTransform().Position().x, 8, 1e-4f);
    ASSERT_NE(fx.CurrentFly(), nullptr);
    fx.Dispose();
    Step();
    // Dispose removes the component and leaves the object in place, without one last step of
    // flight.
    EXPECT_EQ(object.GetComponent<FxScript>(), nullptr);
    EXPECT_NEAR(object.GetTransform().Position().x, 8, 1e-4f);
}

TEST_F(DropsAndEffectsTest, TheMagicBookClosesThirtyPercentOfTheAngleToItsTargetEachFrameWhileShown) {
    std::string error;
    auto controller = eng::AnimatorController::Parse(
        R"({"parameters": [{"name": "Show", "type": "bool"}], "defaultState": "Idle", "states": [{"name": "Idle"}]})",
        "book", error);
    ASSERT_TRUE(controller) << error;
    eng::SceneObject& effect = Spawn("book_fx");
    eng::SceneObject& book = Spawn("book", &effect.GetTransform());
    book.AddComponent<eng::Animator>().SetController(std::make_shared<const eng::AnimatorController>(*controller));
    eng::SceneObject& muzzle = Spawn("muzzle", &book.GetTransform());
    auto& script = effect.AddComponent<FxMagicBookScript>();
    script.animator = book.GetComponent<eng::Animator>();
    script.muzzle = &muzzle;
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({10, 0, 0});

    script.Show(true);
    EXPECT_TRUE(script.animator->GetBool("Show"));
    script.SetAimTarget(&target);
    // The book starts facing +z, 90 degrees from the target, and keeps 70 percent of the angle
    // each frame: 63, then 44.1, then 30.87.
    float remaining = 90;
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        remaining *= 0.7f;
        const float angle = eng::Angle(book.GetTransform().Forward(), {1, 0, 0});
        EXPECT_NEAR(angle, remaining, 0.05f) << "frame " << frame;
    }
    EXPECT_EQ(script.GetAttackPosition(), muzzle.GetTransform().Position());
    script.Show(false);
    EXPECT_FALSE(script.animator->GetBool("Show"));
    EXPECT_EQ(script.AimTarget(), nullptr);
    // Hiding the book drops its aim target, so a further frame must leave the rotation exactly as
    // it is.
    const eng::Quaternion held = book.GetTransform().Rotation();
    Step();
    EXPECT_EQ(book.GetTransform().Rotation(), held);
    script.RotateLookAt({0, 0, -5});
    EXPECT_NEAR(eng::Angle(book.GetTransform().Forward(), {0, 0, -1}), 0, 1e-3f);
}

}  // namespace
}  // namespace thimbra
