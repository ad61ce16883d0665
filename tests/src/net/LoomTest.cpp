/*
 * Tests two ways of getting work done later on the main thread, with frames stepped by hand. The
 * dispatcher accepts actions from other threads and runs them in a frame step, at once or when
 * their game time is due. The runner waits on a coroutine or an engine wait and then calls back.
 * Tests queue something, step frames of known length and look at `ran` or `calls`. The fixture
 * obtains the dispatcher on the main thread before any worker queues to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "src/net/CoroutineRunner.h"
#include "src/net/Loom.h"
#include "tests/src/net/NetWorld.h"
#include "tests/support/LogCapture.h"

namespace thimbra::test {
namespace {

using ::testing::ElementsAre;

class LoomTest : public NetWorld {
protected:
    void SetUp() override { ASSERT_NE(Loom::ins(), nullptr); }

    // An action that records its parameter.
    Loom::Action Record() {
        // any_cast needs the exact type, so tests wrap their names in std::string. A bare literal
        // would be stored as const char* and make this throw.
        return [this](const std::any& param) { ran.push_back(std::any_cast<std::string>(param)); };
    }

    std::vector<std::string> ran;
};

TEST_F(LoomTest, CreatesOneDispatcherThatSurvivesSceneChanges) {
    Loom* loom = Loom::ins();
    EXPECT_EQ(Loom::ins(), loom);
    EXPECT_TRUE(Loom::isInitialized());
    EXPECT_EQ(loom->Owner().Name(), "Loom");
    EXPECT_TRUE(loom->Owner().GetScene().IsPersistent());
}

TEST_F(LoomTest, WorkFromAWorkerThreadRunsInQueueingOrderInTheNextFrameStep) {
    std::thread worker([this] {
        for (const char* name : {"a", "b", "c"}) Loom::QueueOnMainThread(Record(), std::string(name));
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    StepFrames(1);
    EXPECT_THAT(ran, ElementsAre("a", "b", "c"));
}

TEST_F(LoomTest, ADelayRunsInTheFirstFrameAtOrAfterItsDueGameTime) {
    StepFrames(1, 0.1f);  // game clock 0.1
    // Due at 0.1 + 0.5 = 0.6 on the game clock, so 0.4 and 0.5 below are too early and 0.625 is
    // the first frame late enough.
    Loom::QueueOnMainThread(Record(), std::string("half"), 0.5f);
    StepFrames(3, 0.1f);  // 0.4
    EXPECT_TRUE(ran.empty());
    // At scale 0 the frames go on but the game clock stays at 0.4.
    GetEngine().GetClock().SetTimeScale(0);
    StepFrames(10, 0.1f);
    EXPECT_TRUE(ran.empty()) << "a paused clock holds delayed work back";
    GetEngine().GetClock().SetTimeScale(1);
    StepFrames(1, 0.1f);  // 0.5
    EXPECT_TRUE(ran.empty());
    // A step of 0.125 lands clearly past 0.6, so the outcome does not hang on the rounding of
    // summed 0.1 steps.
    StepFrames(1, 0.125f);  // 0.625: at least 0.5 after queueing
    EXPECT_THAT(ran, ElementsAre("half"));
}

TEST_F(LoomTest, ANegativeDelayRunsAtTheNextStep) {
    Loom::QueueOnMainThread(Record(), std::string("past"), -3.0f);
    StepFrames(1);
    EXPECT_THAT(ran, ElementsAre("past"));
}

TEST_F(LoomTest, WorkQueuedByAnActionRunsOneFrameLater) {
    Loom::QueueOnMainThread([this](const std::any&) {
        ran.push_back("outer");
        // Queued while a step is running, this waits for the next one, so an action that queues
        // itself again cannot keep a frame from ending.
        Loom::QueueOnMainThread(Record(), std::string("inner"));
    }, {});
    StepFrames(1);
    EXPECT_THAT(ran, ElementsAre("outer"));
    StepFrames(1);
    EXPECT_THAT(ran, ElementsAre("outer", "inner"));
}

TEST_F(LoomTest, ADelayQueuedFromAWorkerCountsFromWhenTheMainThreadTakesIt) {
    StepFrames(1, 0.1f);
    std::thread worker([this] { Loom::QueueOnMainThread(Record(), std::string("later"), 0.25f); });
    worker.join();
    StepFrames(2, 0.1f);  // taken at 0.2, due at 0.45
    EXPECT_TRUE(ran.empty());
    // The clock goes from 0.3 to 0.6 and so passes the due time of 0.45.
    StepFrames(3, 0.1f);
    EXPECT_THAT(ran, ElementsAre("later"));
}

TEST_F(LoomTest, AFailingActionEndsTheStepAndLosesTheRestTakenWithIt) {
    LogCapture capture;
    Loom::QueueOnMainThread(Record(), std::string("first"));
    Loom::QueueOnMainThread([](const std::any&) { throw std::runtime_error("bad action"); }, {});
    Loom::QueueOnMainThread(Record(), std::string("lost"));
    // Already due, yet it outlives the failure: the step had taken "first", the throwing action
    // and "lost" together, while delayed work is held apart and runs in the next frame.
    Loom::QueueOnMainThread(Record(), std::string("delayed"), -1.0f);
    StepFrames(1);
    EXPECT_THAT(ran, ElementsAre("first"));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("bad action"), std::string::npos);
    StepFrames(1);
    EXPECT_THAT(ran, ElementsAre("first", "delayed"));
}

TEST_F(LoomTest, ADisabledDispatcherIsGoneForGoodAndDropsWork) {
    Loom* loom = Loom::ins();
    loom->SetEnabled(false);
    EXPECT_EQ(Loom::ins(), nullptr);
    // The flag stays set after disabling, and ins() keeps giving null rather than creating a
    // replacement.
    EXPECT_TRUE(Loom::isInitialized());
    // Queueing with no live instance has to be harmless: the action is dropped without an error.
    Loom::QueueOnMainThread(Record(), std::string("dropped"));
    loom->SetEnabled(true);  // the instance does not come back
    StepFrames(2);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Loom::ins(), nullptr);
}

// ----- CoroutineRunner -----

class CoroutineRunnerTest : public NetWorld {
protected:
    void SetUp() override { runner = &Spawn("runner").AddComponent<CoroutineRunner>(); }

    CoroutineRunner* runner = nullptr;
    int calls = 0;
};

// Adds one step at the start and one after each wait, so it ends with 3 in the second frame.
// `steps` is a reference kept across the waits, so the caller's variable must outlive the routine.
eng::Routine TwoFrames(int& steps) {
    ++steps;
    co_await eng::NextFrame{};
    ++steps;
    co_await eng::NextFrame{};
    ++steps;
}

TEST_F(CoroutineRunnerTest, NothingToWaitForCallsBackOneFrameLater) {
    runner->YieldAndCallback(nullptr, [this] { ++calls; });
    EXPECT_EQ(calls, 0);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    // Further frames show that the callback fires once and is not repeated.
    StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineRunnerTest, ANestedRoutineIsAwaitedUntilItEnds) {
    int steps = 0;
    runner->YieldAndCallback(TwoFrames(steps), [&] {
        EXPECT_EQ(steps, 3);
        ++calls;
    });
    EXPECT_EQ(steps, 1);
    StepFrames(1);
    EXPECT_EQ(calls, 0);
    // The routine's last step and the callback fall in the same frame; no extra frame is spent
    // between them.
    StepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineRunnerTest, AnEngineWaitIsHandedToTheFrameLoop) {
    runner->YieldAndCallback(eng::Seconds{0.5f}, [this] { ++calls; });
    // 0.4 s is short of the wait and 0.6 s is past it, so the test avoids the exact limit of 0.5
    // s.
    StepFrames(4, 0.1f);
    EXPECT_EQ(calls, 0);
    StepFrames(2, 0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace thimbra::test
