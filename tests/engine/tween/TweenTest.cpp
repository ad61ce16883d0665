/*
 * Plays tweens and sequences through an engine stepped by hand and compares what they wrote, and
 * which callbacks ran, with values worked out for that moment. Each test builds tweens through
 * Tweens, advances the clock with Play, and reads the result from a transform, from a variable its
 * setter captured by reference, or from a log of callbacks. A tween lives in the engine's
 * TweenSystem and plays on when its handle is dropped; a kept handle tests true until the tween
 * has ended. Since starts are read when a tween begins, the order of making a tween, changing its
 * target and playing matters throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/math/MathTestSupport.h"
#include "tests/support/World.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::Tweens;
using eng::Vector3;

// Frames of an eighth of a second, so that every time in these tests is exact in binary.
constexpr float kFrame = 0.125f;

class TweenTest : public thimbra::test::World {
protected:
    // Adding a half rounds to the nearest frame count, so a quotient just below a whole number
    // does not lose a frame. Pass multiples of 0.125 only, or the time played differs from the
    // time asked for: 0.375 gives int(3.5) = 3 frames.
    void Play(float seconds) { StepFrames(int(seconds / kFrame + 0.5f), kFrame); }
    // Looked up on each call rather than kept, since ResetEngine replaces the engine.
    eng::TweenSystem& System() { return eng::TweenSystem::Of(GetEngine()); }

    // Spawned for each test, after the World base has been constructed, which the initializer
    // relies on.
    eng::Transform& transform_ = Spawn("mover").GetTransform();
    float value_ = 0;
    // Callbacks append their names here, so a test can check their order and that none ran twice.
    std::vector<std::string> calls_;
};

// ----- values at chosen times -----

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsExactlyOnTheEnd) {
    transform_.SetPosition({2, 1, 0});
    Tween tween = Tweens::Move(transform_, {10, 1, 4}, 1, Ease::OutQuad).OnComplete([&] { calls_.push_back("done"); });
    Play(0.375f);  // OutQuad(0.375) = 1 - 0.625^2 = 0.609375
    // That is (6.875, 1, 2.4375); y starts and ends at 1 and must not drift.
    EXPECT_TRUE(Near(transform_.Position(), Vector3{2 + 8 * 0.609375f, 1, 4 * 0.609375f}));
    EXPECT_TRUE(tween);
    Play(0.625f);
    // Compared exactly, not with Near: the last write has to be the end value itself, free of
    // interpolation error.
    EXPECT_EQ(transform_.Position(), (Vector3{10, 1, 4}));
    EXPECT_FALSE(tween);
    EXPECT_EQ(calls_, std::vector<std::string>{"done"});
    // Plays on past the end to show that the completion callback does not run again.
    Play(1);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(TweenTest, EachTransformTweenWritesOnlyWhatItNames) {
    eng::Transform& parent = Spawn("parent").GetTransform();
    // The offset makes world and local positions differ, so a tween writing in the wrong space is
    // caught.
    parent.SetPosition({100, 0, 0});
    transform_.SetParent(&parent, false);
    transform_.SetLocalPosition({1, 2, 3});
    transform_.SetLocalScale({2, 2, 2});

    Tweens::MoveY(transform_, 0, 1, Ease::Linear);
    Play(0.5f);
    // World x is 100 + 1; only y has moved, half-way from 2 to 0.
    EXPECT_TRUE(Near(transform_.Position(), Vector3{101, 1, 3}));
    Play(0.5f);
    // Each tween here is played to its end before the next is made, so the next starts from a
    // known value: x goes from 1 to 5 and reaches 2 after a quarter.
    Tweens::LocalMove(transform_, {5, 0, 3}, 1, Ease::Linear);
    Play(0.25f);
    EXPECT_TRUE(Near(transform_.LocalPosition(), Vector3{2, 0, 3}));
    Play(0.75f);
    Tweens::ScaleX(transform_, 4, 1, Ease::InQuad);
    Play(0.5f);  // InQuad(0.5) = 0.25
    EXPECT_TRUE(Near(transform_.LocalScale(), Vector3{2.5f, 2, 2}));
    Play(0.5f);
    Tweens::Scale(transform_, {1, 1, 1}, 1, Ease::Linear);
    Play(0.5f);
    // The scale starts from (4, 2, 2), as ScaleX left it, so half-way to 1 is 2.5 on x and 1.5 on
    // the others.
    EXPECT_TRUE(Near(transform_.LocalScale(), Vector3{2.5f, 1.5f, 1.5f}));
}

TEST_F(TweenTest, RotateAndLookAtTurnTheShortWayWithTheirEase) {
    Tweens::Rotate(transform_, eng::Quaternion::FromEuler(0, 90, 0), 1, Ease::Linear);
    Play(0.5f);
    EXPECT_TRUE(Near(transform_.Rotation(), eng::Quaternion::FromEuler(0, 45, 0)));
    Play(0.5f);
    // From facing +x, look at a point straight behind the start (-z): a quarter turn further to the right.
    transform_.SetPosition({0, 0, 5});
    // From z = 5 the origin lies along -z, a yaw of 180 degrees, so the turn runs from 90 to 180.
    Tween look = Tweens::LookAt(transform_, {0, 0, 0}, 1, Ease::InOutQuad);
    Play(0.25f);  // InOutQuad(0.25) = 0.125 of 90 degrees
    EXPECT_TRUE(Near(transform_.Rotation(), eng::Quaternion::FromEuler(0, 90 + 11.25f, 0), 1e-5f));
    Play(0.75f);
    EXPECT_FALSE(look);
    EXPECT_TRUE(Near(transform_.Forward(), Vector3{0, 0, -1}));
}

TEST_F(TweenTest, LookingAtItsOwnPositionKeepsTheRotation) {
    transform_.SetRotation(eng::Quaternion::FromEuler(0, 30, 0));
    // The direction to its own position is a zero vector, which gives no heading and cannot be
    // normalized; the tween has to hold the rotation instead.
    Tweens::LookAt(transform_, transform_.Position(), 0.5f);
    Play(0.5f);
    EXPECT_TRUE(Near(transform_.Rotation(), eng::Quaternion::FromEuler(0, 30, 0)));
}

TEST_F(TweenTest, ValueTweensCallTheirSetters) {
    Tweens::FloatTo([&] { return value_; }, [&](float v) { value_ = v; }, 10, 1, Ease::OutCubic);
    value_ = 2;  // read when the tween starts, in the frame's tween step
    Play(0.5f);  // OutCubic(0.5) = 0.875
    // Gives 9. Had the start been read when the tween was made, from 0, it would be 8.75.
    EXPECT_FLOAT_EQ(value_, 2 + 8 * 0.875f);

    std::vector<int> counts;
    Tweens::CountTo(10, 25, 1.5f, [&](int v) { counts.push_back(v); }, Ease::Linear);
    Play(1.5f);
    // 10 + 15 t / 1.5 at t = 0.125, 0.25, ... (made between frames, it first plays a frame later): whole
    // numbers towards zero, ending on 25.
    ASSERT_EQ(counts.size(), 12u);
    EXPECT_EQ(counts[0], 11);  // 11.25
    // Rounding to nearest would give 18 here, so this sample tells truncation from rounding.
    EXPECT_EQ(counts[5], 17);  // 17.5
    EXPECT_EQ(counts.back(), 25);

    eng::Vector2 anchored{0, 0};
    Tweens::Vector2To([&] { return anchored; }, [&](eng::Vector2 v) { anchored = v; }, {101, -7}, 1, Ease::Linear)
        .SetSnapping();
    // Snapping rounds to nearest, unlike CountTo: truncation would give 37 and -2.
    Play(0.375f);  // 37.875 and -2.625, rounded
    EXPECT_EQ(anchored, (eng::Vector2{38, -3}));
}

TEST_F(TweenTest, ACurveCanStandInForTheEase) {
    // Up and back down: a pulse that ends where it started.
    auto pulse = std::make_shared<const eng::AnimationCurve>(
        std::vector<eng::Keyframe>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // The curve's output takes the place of the eased progress, so 1 at the middle gives 4 and 0
    // at the end gives 0. A finished tween therefore rests where its curve ends, not always on its
    // end value.
    Tweens::FloatFromTo(0, 4, 1, [&](float v) { value_ = v; }).SetEase(pulse);
    Play(0.5f);
    EXPECT_FLOAT_EQ(value_, 4);
    Play(0.5f);
    EXPECT_FLOAT_EQ(value_, 0);
}

// ----- delays and time -----

TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenTheDelayIsOver) {
    transform_.SetPosition({0, 3, 0});
    Tweens::MoveY(transform_, 0, 0.5f, Ease::OutCubic).SetDelay(0.25f).OnComplete([&] { calls_.push_back("landed"); });
    Play(0.125f);
    transform_.SetPosition({0, 2, 0});  // still waiting: the fall starts from here
    Play(0.125f);
    // The delay ends exactly on this frame, so progress is 0 and the start has just been read as
    // 2, not the 3 it was when the tween was made.
    EXPECT_FLOAT_EQ(transform_.Position().y, 2);
    Play(0.25f);  // half-way: OutCubic(0.5) = 0.875
    EXPECT_FLOAT_EQ(transform_.Position().y, 2 * 0.125f);
    EXPECT_TRUE(calls_.empty());
    Play(0.25f);
    EXPECT_EQ(transform_.Position().y, 0);
    EXPECT_EQ(calls_, std::vector<std::string>{"landed"});
}

// A component that starts a tween in its frame step, as game scripts do.
class Starter : public eng::Component {
public:
    void OnFrame() override {
        // An exact match on the frame number, so the interval is started once only.
        if (eng::Engine::Get().GetClock().FrameCount() != startFrame) return;
        startTime = eng::Engine::Get().GetClock().Time();
        // The callback writes through this, so the component must still exist when the interval
        // completes.
        Tweens::Interval(0.5f).OnComplete([this] { doneTime = eng::Engine::Get().GetClock().Time(); });
    }
    std::int64_t startFrame = 3;
    // -1 marks a moment that has not come yet.
    float startTime = -1, doneTime = -1;
};

TEST_F(TweenTest, ATweenCompletesInTheFirstFrameItsDurationHasPassed) {
    Starter& starter = Spawn("starter").AddComponent<Starter>();
    Play(2);
    // The tween is made before the tween step of the same frame, yet that frame's 0.125 must not
    // count towards it. If it did, the interval would complete after three more frames, at 0.375.
    EXPECT_FLOAT_EQ(starter.doneTime - starter.startTime, 0.5f);

    // A zero duration leaves no span to divide the elapsed time by; the tween must go straight to
    // its end value and complete in the next frame.
    Tween zero = Tweens::FloatFromTo(0, 1, 0, [&](float v) { value_ = v; });
    StepFrames(1, kFrame);
    EXPECT_FALSE(zero);
    EXPECT_EQ(value_, 1);
}

// Records where its object is in its frame step, in a routine resumed every frame and in its late step.
class Watcher : public eng::Component {
public:
    void OnStart() override { StartRoutine(Watch()); }
    void OnFrame() override { seen.push_back("frame " + X()); }
    void OnLateFrame() override { seen.push_back("late " + X()); }
    std::vector<std::string> seen;

private:
    // Waits before it records, so starting the routine adds no entry of its own. The loop has no
    // exit; the routine runs as long as the engine keeps resuming it.
    eng::Routine Watch() {
        for (;;) {
            co_await eng::NextFrame{};
            seen.push_back("routine " + X());
        }
    }
    // Scaled by 8 because the move covers an eighth of a unit per frame, which makes each frame's
    // position a whole number.
    std::string X() const { return std::to_string(int(GetTransform().Position().x * 8)); }
};

TEST_F(TweenTest, TweensAdvanceAfterTheRoutinesAndBeforeTheLateSteps) {
    Watcher& watcher = Spawn("watched").AddComponent<Watcher>();
    Tweens::Move(watcher.GetTransform(), {1, 0, 0}, 1, Ease::Linear);
    Play(0.25f);  // eighths of a unit
    // Within one frame the frame step and the routine still see the old position, and only the
    // late step sees the new one. Code that follows a tweened object belongs in the late step.
    EXPECT_EQ(watcher.seen,
              (std::vector<std::string>{"frame 0", "routine 0", "late 1", "frame 1", "routine 1", "late 2"}));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    float scaled = 0, unscaled = 0;
    Tweens::FloatFromTo(0, 1, 1, [&](float v) { scaled = v; }, Ease::Linear);
    Tweens::FloatFromTo(0, 1, 1, [&](float v) { unscaled = v; }, Ease::Linear).SetUnscaledTime();
    GetEngine().GetClock().SetTimeScale(0);
    Play(0.5f);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    GetEngine().GetClock().SetTimeScale(0.5f);
    Play(0.5f);
    // Half a second at half speed is 0.25 of scaled time, and the paused half second added
    // nothing.
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

// ----- loops -----

TEST_F(TweenTest, LoopsRestartOrPlayBackAndCompleteOnceAtTheEnd) {
    struct Case {
        LoopType type;
        int loops;
        // Seconds played before the value is sampled.
        float at;
        float expected;
        // Where the value rests after the last loop: 0 when a yoyo has an even number of loops,
        // since the last one plays backwards.
        float end;
    };
    // In the third row 1.25 is a quarter into the second loop, which plays back: 1 - 0.25 = 0.75.
    // In the fourth, 2.5 is half-way through the third loop, which plays forwards again.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25f, 0.25f, 1},
        {LoopType::Restart, 3, 2.0f, 1, 1},  // a loop's end shows its end value
        {LoopType::Yoyo, 2, 1.25f, 0.75f, 0},
        {LoopType::Yoyo, 3, 2.5f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loops " << c.loops << " at " << c.at);
        // Outside the tween's range, so a setter that never ran cannot pass for a result.
        float value = -1;
        int completions = 0;
        Tween tween = Tweens::FloatFromTo(0, 1, 1, [&](float v) { value = v; }, Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completions; });
        Play(c.at);
        EXPECT_FLOAT_EQ(value, c.expected);
        // Plays the rest and one second more. The lambdas refer to variables of this iteration, so
        // the tween must be over before they go out of scope.
        Play(float(c.loops) - c.at + 1);
        EXPECT_FLOAT_EQ(value, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepTheirPlaceOverALongRun) {
    Tween tween = Tweens::FloatFromTo(0, 1, 1, [&](float v) { value_ = v; }, Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Loops count from 0, so even ones play forwards. This is 8002 frames, enough for an error per
    // frame or per loop to show.
    Play(1000.25f);  // loop 1000 plays forwards
    EXPECT_FLOAT_EQ(value_, 0.25f);
    Play(1);
    // At 1001.25 the odd loop 1001 plays backwards: 1 - 0.25.
    EXPECT_FLOAT_EQ(value_, 0.75f);
    EXPECT_TRUE(tween);
    // Completing an endless tween ends its current loop (this one plays backwards).
    EXPECT_TRUE(tween.Complete());
    EXPECT_EQ(value_, 0);
}

// ----- kill -----

TEST_F(TweenTest, KillLeavesTheValueWhereItIsAndCallsNothing) {
    Tween tween = Tweens::FloatFromTo(0, 8, 1, [&](float v) { value_ = v; }, Ease::Linear).OnComplete([&] {
        calls_.push_back("done");
    });
    Play(0.5f);
    EXPECT_TRUE(tween.Kill());
    Play(1);
    // 8 * 0.5, unchanged by the second played after the kill.
    EXPECT_EQ(value_, 4);
    EXPECT_TRUE(calls_.empty());
    // The return value tells whether there was a live tween to kill, so a second call is harmless
    // and reports false.
    EXPECT_FALSE(tween.Kill());
}

TEST_F(TweenTest, KillWithCompletingJumpsToTheEndAndCallsBack) {
    Tween tween = Tweens::FloatFromTo(0, 8, 1, [&](float v) { value_ = v; }, Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        calls_.push_back("done");
    });
    Play(0.5f);
    // The value is written and the callback runs inside this call; no frame is played before the
    // checks.
    EXPECT_TRUE(tween.Complete());
    EXPECT_EQ(value_, 0);  // the end of the last loop, which plays backwards
    EXPECT_EQ(calls_, std::vector<std::string>{"done"});
    EXPECT_FALSE(tween.Complete());

    // Completing a tween that has not started yet reads its start and lands on its end.
    transform_.SetPosition({1, 1, 1});
    // The delay has not begun to run down, yet completing skips it. The temporary handle is enough
    // to reach the tween.
    Tweens::Move(transform_, {5, 5, 5}, 1).SetDelay(3).Complete();
    EXPECT_EQ(transform_.Position(), (Vector3{5, 5, 5}));
}

TEST_F(TweenTest, KillByTargetFindsEveryTweenOfIt) {
    eng::Transform& other = Spawn("other").GetTransform();
    Tweens::Move(transform_, {4, 0, 0}, 1);
    Tweens::Scale(transform_, {3, 3, 3}, 1);
    Tweens::Move(other, {4, 0, 0}, 1);
    eng::SceneObject& image = Spawn("image");
    // A value tween knows only its setter, so SetTarget is what lets a kill by target find it; the
    // transform tweens above are found without it.
    Tweens::FloatFromTo(0, 1, 1, [&](float v) { value_ = v; }).SetTarget(image);
    Play(0.25f);
    // With true the tweens are completed rather than just stopped, and the result is how many were
    // found.
    EXPECT_EQ(Tweens::Kill(transform_, true), 2);
    EXPECT_EQ(transform_.Position(), (Vector3{4, 0, 0}));
    EXPECT_EQ(transform_.LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(Tweens::Kill(image, true), 1);
    EXPECT_EQ(value_, 1);
    // Only the move of the other transform is left.
    EXPECT_EQ(System().PlayingCount(), 1u);
}

// A value tween tied to an object that is no transform (a fill tied to its image) reads its start when it
// starts: its target is never taken for a transform (the sanitizer build reports a wrong downcast otherwise).
TEST_F(TweenTest, AValueTweenTiedToAnObjectThatIsNoTransformReadsItsStartWhenItStarts) {
    eng::SceneObject& image = Spawn("image");
    value_ = 0.5f;
    Tweens::FloatTo([&] { return value_; }, [&](float v) { value_ = v; }, 1, 1, Ease::Linear).SetTarget(image).SetDelay(0.5f);
    // Changed after the tween was made but before its delay ends. A start read too early, at 0.5,
    // would give 0.75 at the check instead of 0.875.
    value_ = 0.75f;
    Play(1.0f);
    EXPECT_NEAR(value_, 0.875f, 1e-4f) << "from 0.75, half-way after the delay";
    Play(0.5f);
    EXPECT_FLOAT_EQ(value_, 1);
}

TEST_F(TweenTest, KillingFromInsideItsOwnSetterStopsItThere) {
    // Declared before it is assigned so that the setter can capture it; the setter first runs in
    // Play, when the handle is already filled in.
    Tween tween;
    int writes = 0;
    tween = Tweens::FloatFromTo(0, 1, 1, [&](float v) {
                ++writes;
                if (v >= 0.5f) tween.Kill();
            }, Ease::Linear).OnComplete([&] { calls_.push_back("done"); });
    Play(2);
    // The kill takes effect within the frame that made it; left alone, the tween would write 8
    // times.
    EXPECT_EQ(writes, 4);  // 0.125, 0.25, 0.375, 0.5
    EXPECT_FALSE(tween);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(TweenTest, CallbacksMayStartTheNextTween) {
    Tweens::FloatFromTo(0, 1, 0.5f, [&](float v) { value_ = v; }, Ease::Linear).OnComplete([&] {
        calls_.push_back("first");
        // Made while the system is in the middle of its tween step, so the step has to cope with a
        // tween being added under it.
        Tweens::FloatFromTo(1, 3, 0.5f, [&](float v) { value_ = v; }, Ease::Linear).OnComplete([&] {
            calls_.push_back("second");
        });
    });
    Play(0.75f);
    // The second tween starts at 0.5 and is half-way at 0.75: 1 + 2 * 0.5. If it also advanced in
    // the frame that made it, the value would be 2.5.
    EXPECT_FLOAT_EQ(value_, 2);
    Play(0.25f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "second"}));
}

// ----- handles -----

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusesItsRecord) {
    Tween first = Tweens::Interval(0.125f);
    Play(0.125f);
    ASSERT_FALSE(first);
    Tween second = Tweens::FloatFromTo(0, 1, 1, [&](float v) { value_ = v; }, Ease::Linear);
    // Confirms the case under test: with equal indices, the index alone cannot tell the two
    // handles apart.
    EXPECT_EQ(first.Id().index, second.Id().index);  // the record was reused
    EXPECT_FALSE(first.Kill());
    // Setters on a stale handle do nothing but can still be chained. Had the delay of 5 reached
    // the second tween, value_ would still be 0 after the next second.
    first.SetDelay(5).SetLoops(3).OnComplete([&] { calls_.push_back("wrong"); });
    Play(1);
    EXPECT_EQ(value_, 1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(System().PoolSize(), 1u);
}

TEST_F(TweenTest, HandlesFromAnEarlierEngineAreStale) {
    Tween old = Tweens::Interval(10);
    ResetEngine();
    Tween fresh = Tweens::Interval(10);
    // The new engine hands out the same index again, so a handle has to carry something that
    // differs between engines as well as between uses of a record.
    EXPECT_EQ(old.Id().index, fresh.Id().index);
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
}

TEST_F(TweenTest, ATweenEndsWithoutCompletingWhenItsTargetIsDestroyed) {
    eng::SceneObject& doomed = Spawn("doomed");
    Tween move = Tweens::Move(doomed.GetTransform(), {9, 9, 9}, 1).OnComplete([&] { calls_.push_back("moved"); });
    Tween fill = Tweens::FloatFromTo(0, 1, 1, [&](float v) { value_ = v; }, Ease::Linear).SetTarget(doomed);
    Play(0.25f);
    // Takes effect at the end of the next frame, so the tweens still write once more, taking the
    // value from 0.25 to 0.375.
    eng::Destroy(doomed);
    Play(0.125f);  // destroyed at the end of this frame, after the tweens wrote
    EXPECT_TRUE(move);
    // Long enough to reach the end value had the tweens survived; instead they end without a write
    // or a callback.
    Play(1);
    EXPECT_FALSE(move);
    EXPECT_FALSE(fill);
    EXPECT_FLOAT_EQ(value_, 0.375f);
    EXPECT_TRUE(calls_.empty());
}

// ----- sequences -----

TEST_F(TweenTest, ASequencePlaysItsPartsOneAfterAnother) {
    transform_.SetPosition({0, 0, 0});
    Tween up = Tweens::Move(transform_, {-1.2f, 22, 0}, 0.5f, Ease::OutCubic);
    // Made while y is 0, but as the second part it must start from 22, where the first part leaves
    // it.
    Tween down = Tweens::MoveY(transform_, -4, 0.5f, Ease::InQuad);
    eng::Sequence jump = Tweens::MakeSequence();
    jump.Append(up).Append(down).OnComplete([&] { calls_.push_back("jumped"); });
    EXPECT_TRUE(up.IsNested());
    EXPECT_FLOAT_EQ(jump.Duration(), 1);
    // Appending hands the tween over to the sequence: its own handle stays valid for queries but
    // can no longer end it.
    EXPECT_FALSE(up.Kill());  // a part goes with its sequence
    Play(0.25f);            // OutCubic(0.5) = 0.875
    EXPECT_TRUE(Near(transform_.Position(), Vector3{-1.2f * 0.875f, 22 * 0.875f, 0}, 1e-5f));
    Play(0.5f);  // half-way down from 22, read when the second part started: InQuad(0.5) = 0.25
    EXPECT_TRUE(Near(transform_.Position(), Vector3{-1.2f, 22 - 26 * 0.25f, 0}, 1e-5f));
    Play(0.25f);
    // MoveY leaves x at -1.2, where the first part put it.
    EXPECT_TRUE(Near(transform_.Position(), Vector3{-1.2f, -4, 0}));
    EXPECT_EQ(calls_, std::vector<std::string>{"jumped"});
    EXPECT_FALSE(jump);
    EXPECT_FALSE(up);
    EXPECT_EQ(System().PlayingCount(), 0u);
}

TEST_F(TweenTest, JoinInsertIntervalsAndCallbacksPlaceTheParts) {
    float a = 0, b = 0;
    eng::Sequence sequence = Tweens::MakeSequence();
    // Append places a part at the current end, and Join at the start of the part before it. Here a
    // runs from 0 to 0.5 and b from 0 to 0.25, the callbacks sit at 0.5 and 1, and the inserted
    // interval runs from 0.25 to 0.375 without moving the end.
    sequence.Append(Tweens::FloatFromTo(0, 1, 0.5f, [&](float v) { a = v; }, Ease::Linear))
        .Join(Tweens::FloatFromTo(0, 2, 0.25f, [&](float v) { b = v; }, Ease::Linear))
        .AppendCallback([&] { calls_.push_back("after first"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls_.push_back("after wait"); })
        .Insert(0.25f, Tweens::Interval(0.125f).OnComplete([&] { calls_.push_back("inserted"); }));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1);
    Play(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 2);
    Play(0.25f);
    // Ordered by time on the sequence, not by the order in which the parts were added.
    EXPECT_EQ(calls_, (std::vector<std::string>{"inserted", "after first"}));
    Play(0.375f);
    // At 0.875 the wait is not over, so the last callback is still due.
    EXPECT_EQ(calls_.size(), 2u);
    Play(0.125f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"inserted", "after first", "after wait"}));
}

TEST_F(TweenTest, ALoopingSequenceReplaysItsPartsFromTheirStartValues) {
    transform_.SetPosition({0, 0, 0});
    int calls = 0, completions = 0;
    eng::Sequence sequence = Tweens::MakeSequence();
    sequence.Append(Tweens::Move(transform_, {4, 0, 0}, 0.5f, Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::MoveY(transform_, 2, 0.5f, Ease::Linear));
    sequence.SetLoops(2).OnComplete([&] { ++completions; });
    Play(1.25f);  // a quarter into the second pass: back at the start, a half of the first move
    // The first pass ended at (4, 2, 0). Seeing y = 0 shows that the second pass put back the
    // start of the later part too, not only of the one now playing.
    EXPECT_TRUE(Near(transform_.Position(), Vector3{2, 0, 0}));
    EXPECT_EQ(calls, 1);
    Play(0.75f);
    EXPECT_TRUE(Near(transform_.Position(), Vector3{4, 2, 0}));
    // The callback sits at 0.5 in each pass, so it fires at 0.5 and 1.5, whereas the sequence
    // completes once.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completions, 1);

    // Yoyo: the second pass plays back, the callback only fires forwards.
    calls = 0;
    transform_.SetPosition({0, 0, 0});
    eng::Sequence yoyo = Tweens::MakeSequence();
    yoyo.Append(Tweens::Move(transform_, {4, 0, 0}, 0.5f, Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::MoveY(transform_, 2, 0.5f, Ease::Linear));
    yoyo.SetLoops(2, LoopType::Yoyo);
    Play(1.25f);
    // 0.25 into the pass back is 0.75 on the sequence: the second part is half undone, and the
    // first is not yet touched.
    EXPECT_TRUE(Near(transform_.Position(), Vector3{4, 1, 0}));
    Play(0.75f);
    EXPECT_TRUE(Near(transform_.Position(), Vector3{0, 0, 0}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(yoyo);
}

TEST_F(TweenTest, SequencesNestAndAYoyoPlaysTheInnerOneBack) {
    int innerCalls = 0, innerCompletions = 0;
    eng::Sequence inner = Tweens::MakeSequence();
    inner.Append(Tweens::FloatFromTo(0, 1, 0.5f, [&](float v) { value_ = v; }, Ease::Linear))
        .AppendCallback([&] { ++innerCalls; })
        .OnComplete([&] { ++innerCompletions; });
    eng::Sequence outer = Tweens::MakeSequence();
    // The inner sequence, with its own callbacks, becomes a single part half a second long, placed
    // at 0.25.
    outer.AppendInterval(0.25f).Append(inner).SetLoops(2, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(value_, 0.5f);
    Play(0.25f);
    EXPECT_FLOAT_EQ(value_, 1);
    EXPECT_EQ(innerCalls, 1);
    // A nested sequence completes when its parent plays past its end, although the parent itself
    // goes on.
    EXPECT_EQ(innerCompletions, 1);
    Play(0.25f);  // a quarter back into the inner sequence
    EXPECT_FLOAT_EQ(value_, 0.5f);
    Play(0.5f);
    EXPECT_EQ(value_, 0);
    // The pass back crossed the inner callback without firing it again.
    EXPECT_EQ(innerCalls, 1);
    EXPECT_FALSE(outer);
    EXPECT_FALSE(inner);
}

TEST_F(TweenTest, ASequenceIsFilledBeforeItPlaysAndKilledWithItsParts) {
    eng::Sequence sequence = Tweens::MakeSequence();
    Tween first = Tweens::FloatFromTo(0, 1, 1, [&](float v) { value_ = v; }, Ease::Linear);
    sequence.Append(first);
    Play(0.5f);
    Tween late = Tweens::Interval(1);
    sequence.Append(late);  // refused: the sequence has started
    EXPECT_FALSE(late.IsNested());
    EXPECT_FLOAT_EQ(sequence.Duration(), 1);
    Tween running = Tweens::Interval(1);
    Play(0.125f);
    eng::Sequence other = Tweens::MakeSequence();
    other.Append(running);  // refused: the tween has started by itself
    EXPECT_FALSE(running.IsNested());

    // Ends the parts as well; the refused tweens were never parts and are not touched.
    EXPECT_TRUE(sequence.Kill());
    EXPECT_FALSE(first);
    Play(1);
    // 0.5 + 0.125, the time played before the kill.
    EXPECT_FLOAT_EQ(value_, 0.625f);
}

TEST_F(TweenTest, ACallbackThatKillsItsSequenceStopsItAtOnce) {
    float after = 0;
    eng::Sequence sequence = Tweens::MakeSequence();
    // The joined tween starts at 0.25, the same moment as the callback, so the kill must stop the
    // sequence between two parts due in one frame.
    sequence.AppendInterval(0.25f)
        .AppendCallback([&] { sequence.Kill(); })
        .Join(Tweens::FloatFromTo(0, 1, 0.25f, [&](float v) { after = v; }, Ease::Linear))
        .OnComplete([&] { calls_.push_back("done"); });
    Play(1);
    EXPECT_FALSE(sequence);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(calls_.empty());

    // Completing from inside a part plays the rest to its end first.
    eng::Sequence completing = Tweens::MakeSequence();
    // The callback sits at time 0 and runs in the first frame, while the sequence is still
    // stepping its parts.
    completing.AppendCallback([&] { completing.Complete(); })
        .Append(Tweens::FloatFromTo(0, 1, 5, [&](float v) { after = v; }, Ease::Linear))
        .OnComplete([&] { calls_.push_back("completed"); });
    Play(0.125f);
    // One frame was played of a five-second tween, so only the completion can have brought it to
    // its end.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(calls_, std::vector<std::string>{"completed"});
}

TEST_F(TweenTest, ThePoolIsReusedByTweensThatComeAndGo) {
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) Tweens::Move(transform_, {float(i), 0, 0}, 0.25f);
        Play(0.25f);
    }
    // 1000 tweens were made in all, but no more than 20 at a time. A larger pool would mean that
    // finished records are not given back before the next round.
    EXPECT_EQ(System().PoolSize(), 20u);
    EXPECT_EQ(System().PlayingCount(), 0u);
}

}  // namespace
