/*
 * Runs coroutines on the engine's scheduler and checks when each one resumes. A routine starts
 * inside StartRoutine and runs to its first wait; after that the frame pass resumes it once its
 * wait is over. Every test gives its routines a shared trace to write to, steps a number of frames
 * and compares the order of entries. The rest covers the ways a routine ends: by itself, by name,
 * with its parent, its owner or a lifetime, or through an exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/World.h"

namespace {

using eng::Routine;
using Trace = std::vector<std::string>;

// Adds nothing to a component; it is there to own routines.
class Host : public eng::Component {};

// Something with IsDone(), like a request or a loader.
struct FakeOperation {
    bool done = false;
    bool IsDone() const { return done; }
};

// Never ends by itself, and its number tells how often it has been resumed: "n2" means twice. The
// name is passed by value because the coroutine has to keep its own copy across waits; the trace
// is a reference and must outlive the routine.
Routine Counter(Trace& trace, std::string name) {
    for (int i = 0;; ++i) {
        trace.push_back(name + std::to_string(i));
        co_await eng::NextFrame{};
    }
}

Routine Child(Trace& trace) {
    trace.push_back("child-begin");
    co_await eng::NextFrame{};
    trace.push_back("child-end");
}

Routine Parent(Trace& trace) {
    trace.push_back("parent-begin");
    co_await Child(trace);
    trace.push_back("parent-after-child");
}

// Ends without ever waiting, the case in which an awaiting parent has nothing to wait for.
Routine ImmediateChild(Trace& trace) {
    trace.push_back("immediate");
    co_return;
}

Routine ParentOfImmediate(Trace& trace) {
    co_await ImmediateChild(trace);
    trace.push_back("parent-continues");
    co_await eng::NextFrame{};
    trace.push_back("parent-done");
}

class RoutineTest : public thimbra::test::World {
protected:
    // Spawned by a member initialiser, which relies on the World base being constructed before the
    // members.
    Host& host = Spawn("host").AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    Trace trace;
    host.StartRoutine(Counter(trace, "n"));
    EXPECT_EQ(trace, (Trace{"n0"}));
    StepFrames(2);
    EXPECT_EQ(trace, (Trace{"n0", "n1", "n2"}));
}

TEST_F(RoutineTest, ARoutineStartedByAnotherRunsAtOnceAndResumesOnlyInTheNextFrame) {
    Trace trace;
    // State goes in as parameters, not captures. A coroutine keeps its parameters in its own frame
    // but reaches captures through the lambda object, which may be gone when it resumes.
    auto starter = [](Trace& out, Host& owner) -> Routine {
        co_await eng::NextFrame{};
        out.push_back("start");
        owner.StartRoutine(Counter(out, "new"));
        out.push_back("started");
    };
    host.StartRoutine(starter(trace, host));
    StepFrames(1);
    EXPECT_EQ(trace, (Trace{"start", "new0", "started"})) << "the newcomer waits for the next frame like any other";
    StepFrames(1);
    EXPECT_EQ(trace, (Trace{"start", "new0", "started", "new1"}));
}

TEST_F(RoutineTest, StoppedByNameNeverResumes) {
    Trace trace;
    host.StartRoutine("count", Counter(trace, "a"));
    host.StartRoutine("other", Counter(trace, "b"));
    StepFrames(1);
    host.StopRoutine("count");
    StepFrames(3);
    // Both run in the first frame; the three frames after the stop reach only "b", which gets to
    // b4.
    EXPECT_EQ(trace, (Trace{"a0", "b0", "a1", "b1", "b2", "b3", "b4"}));
}

TEST_F(RoutineTest, StoppingItselfByNameEndsIt) {
    Trace trace;
    auto selfStopping = [](Trace& out, Host& owner) -> Routine {
        out.push_back("before");
        co_await eng::NextFrame{};
        // Stopping does not cut off code that is running: the body goes on to its next wait and is
        // not resumed from there.
        owner.StopRoutine("self");
        out.push_back("after-stop-request");
        co_await eng::NextFrame{};
        out.push_back("never");
    };
    host.StartRoutine("self", selfStopping(trace, host));
    StepFrames(3);
    EXPECT_EQ(trace, (Trace{"before", "after-stop-request"}));
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    Trace trace;
    host.StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (Trace{"parent-begin", "child-begin"}));
    StepFrames(1);
    // The child's end and the parent's continuation fall in the same pass, so awaiting a child
    // costs no extra frame.
    EXPECT_EQ(trace, (Trace{"parent-begin", "child-begin", "child-end", "parent-after-child"}));
    EXPECT_EQ(GetEngine().Routines().Count(), 0u);

    trace.clear();
    host.StartRoutine(ParentOfImmediate(trace));
    // The child ended without waiting, so the parent went straight on, still inside StartRoutine.
    EXPECT_EQ(trace, (Trace{"immediate", "parent-continues"}));
    StepFrames(1);
    EXPECT_EQ(trace, (Trace{"immediate", "parent-continues", "parent-done"}));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    Trace trace;
    host.StartRoutine("p", Parent(trace));
    host.StopRoutine("p");
    StepFrames(2);
    // Stopping only the parent by name is enough: "child-end" never appears, and the count below
    // shows that neither is kept.
    EXPECT_EQ(trace, (Trace{"parent-begin", "child-begin"}));
    EXPECT_EQ(GetEngine().Routines().Count(), 0u);
}

Routine WaitAnHour(Trace& trace) {
    co_await eng::Seconds{3600};
    trace.push_back("an hour later");
}

Routine AwaitAnHour(Trace& trace) {
    co_await WaitAnHour(trace);
    trace.push_back("after the child");
}

// As with a destroyed owner: the routine, and the child it awaits, end at the next pass whatever they wait for.
TEST_F(RoutineTest, ARoutineTiedToALifetimeEndsOnceItHasExpired) {
    Trace trace;
    auto lifetime = std::make_shared<int>(0);
    eng::RoutineScheduler& routines = GetEngine().Routines();
    // Started with no owner, so no object's destruction can end it; the lifetime does that
    // instead.
    routines.TieToLifetime(routines.Start(WaitAnHour(trace), nullptr), lifetime);
    routines.TieToLifetime(host.StartRoutine(AwaitAnHour(trace)), lifetime);
    host.StartRoutine(WaitAnHour(trace));
    StepFrames(1);
    // Three routines were started, and the child awaited by the second counts as one of its own.
    EXPECT_EQ(routines.Count(), 4u);

    lifetime.reset();
    // The hour is nowhere near over: a routine whose lifetime has expired is dropped by the pass
    // without its wait being finished or its body continued.
    StepFrames(1);
    EXPECT_EQ(routines.Count(), 1u) << "only the untied routine is left";
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, TimedWaitsUseGameTimeOrRealTime) {
    Trace trace;
    auto waits = [](Trace& out) -> Routine {
        co_await eng::Seconds{0.5f};
        out.push_back("game");
    };
    auto realWaits = [](Trace& out) -> Routine {
        co_await eng::SecondsRealtime{0.5f};
        out.push_back("real");
    };
    GetEngine().GetClock().SetTimeScale(0.5f);
    host.StartRoutine(waits(trace));
    host.StartRoutine(realWaits(trace));
    StepFrames(5, 0.1f);  // 0.5 s of real time, 0.25 s of game time
    EXPECT_EQ(trace, (Trace{"real"}));
    // Ten frames of 0.1 s at half scale bring game time to 0.5 s, so the game wait ends now.
    StepFrames(5, 0.1f);
    EXPECT_EQ(trace, (Trace{"real", "game"}));
}

TEST_F(RoutineTest, APassResumesInStartOrderWhateverEachWaitsFor) {
    Trace trace;
    bool ready = false;
    auto timed = [](Trace& out, std::string name, float seconds) -> Routine {
        co_await eng::Seconds{seconds};
        out.push_back(name);
    };
    auto condition = [](Trace& out, std::string name, bool& flag) -> Routine {
        co_await eng::Until{[&flag] { return flag; }};
        out.push_back(name);
    };
    auto setter = [](Trace& out, bool& flag) -> Routine {
        co_await eng::Seconds{0.15f};
        flag = true;
        out.push_back("setter");
    };
    host.StartRoutine(timed(trace, "timed", 0.15f));
    host.StartRoutine(condition(trace, "early condition", ready));  // asked before the setter runs
    host.StartRoutine(setter(trace, ready));
    host.StartRoutine(condition(trace, "late condition", ready));  // asked after it, in the same pass
    host.StartRoutine(timed(trace, "sleeper", 1000));
    host.StartRoutine(Counter(trace, "n"));
    StepFrames(3, 0.1f);
    // The first pass, at 0.1 s, resumes only the counter. At 0.2 s the 0.15 s waits are over: the
    // setter raises the flag after the early condition was asked, so that one waits for the third
    // pass, while the late one sees the flag at once. The counter was started last and so closes
    // each pass.
    EXPECT_EQ(trace, (Trace{"n0", "n1", "timed", "setter", "late condition", "n2", "early condition", "n3"}));
    EXPECT_EQ(GetEngine().Routines().Count(), 2u) << "the sleeper and the counter";
}

TEST_F(RoutineTest, WaitsForConditionsAndOperations) {
    Trace trace;
    FakeOperation operation;
    auto shared = std::make_shared<FakeOperation>();
    bool flag = false;
    auto waiter = [](Trace& out, FakeOperation& op, std::shared_ptr<FakeOperation> sharedOp, bool& ready) -> Routine {
        // Awaits the operation by reference, so it has to outlive the wait; the shared one is kept
        // alive by the routine's own pointer.
        co_await op;
        out.push_back("operation");
        co_await sharedOp;
        out.push_back("shared");
        co_await eng::Until{[&ready] { return ready; }};
        out.push_back("flag");
    };
    host.StartRoutine(waiter(trace, operation, shared, flag));
    StepFrames(2);
    EXPECT_TRUE(trace.empty());
    operation.done = true;
    shared->done = true;
    // Both operations are done beforehand, so one resume carries the routine past two waits: a
    // wait that is already over does not cost a frame.
    StepFrames(1);
    EXPECT_EQ(trace, (Trace{"operation", "shared"}));
    flag = true;
    StepFrames(1);
    EXPECT_EQ(trace, (Trace{"operation", "shared", "flag"}));
}

TEST_F(RoutineTest, EndsWithItsOwnerAndWhenTheObjectIsDeactivated) {
    Trace trace;
    host.StartRoutine(Counter(trace, "a"));
    // Ends the routine for good, not just for as long as the object is inactive.
    host.Owner().SetActive(false);
    StepFrames(2);
    EXPECT_EQ(trace, (Trace{"a0"}));
    // Id 0 means that nothing was started; the body does not run even to its first wait, so no
    // "b0" is traced.
    EXPECT_EQ(host.StartRoutine(Counter(trace, "b")), 0u);  // cannot start on an inactive object

    auto& other = Spawn("other").AddComponent<Host>();
    other.StartRoutine(Counter(trace, "c"));
    eng::Destroy(other.Owner());
    StepFrames(3);
    // Destruction takes effect at the end of the frame, so the routine is resumed once more and
    // writes "c1" first.
    EXPECT_EQ(trace, (Trace{"a0", "c0", "c1"}));
    EXPECT_EQ(GetEngine().Routines().Count(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALoggedError) {
    thimbra::test::LogCapture log;
    auto failing = []() -> Routine {
        co_await eng::NextFrame{};
        throw std::runtime_error("boom");
    };
    host.StartRoutine("fails", failing());
    // The exception stays inside the scheduler: stepping goes on, and only the log tells of it.
    StepFrames(2);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
    EXPECT_EQ(GetEngine().Routines().Count(), 0u);
}

// A routine that stepped the routines from inside itself would be resumed while it still runs.
using RoutineDeathTest = RoutineTest;

TEST_F(RoutineDeathTest, ARoutineResumedWhileItRunsEndsTheProcessSayingSo) {
    // In this style the child process runs the test again from its start instead of carrying on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto reentrant = []() -> Routine {
        co_await eng::NextFrame{};
        // The pass under way has this very routine running, and resuming a coroutine that is not
        // suspended is undefined behaviour, so the scheduler has to stop the process first.
        eng::Engine::Get().Routines().ResumeFramePass();
    };
    host.StartRoutine(reentrant());
    EXPECT_DEATH(StepFrames(1), "a routine was resumed while it runs");
}

}  // namespace
