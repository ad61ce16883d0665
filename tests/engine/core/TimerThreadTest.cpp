/*
 * Tests a thread that runs posted tasks when they fall due and a timer that fires once, both on a
 * clock the test moves by hand. The callbacks can run on another thread, so results are kept
 * behind a mutex or in an atomic, and the tests wait for them after moving the clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/DelayedTaskThread.h"
#include "engine/core/OneShotTimer.h"
#include "tests/support/ManualTimerClock.h"

namespace {

using namespace std::chrono_literals;
using thimbra::test::ManualTimerClock;
using thimbra::test::WaitFor;

TEST(DelayedTaskThreadTest, RunsTasksByDueTimeThenPostingOrderAndDropsThoseNotDue) {
    auto clock = std::make_shared<ManualTimerClock>();
    std::mutex mutex;
    std::vector<std::string> ran;
    auto record = [&](std::string name) {
        return [&, name] {
            std::lock_guard lock(mutex);
            ran.push_back(name);
        };
    };
    auto count = [&] {
        std::lock_guard lock(mutex);
        return ran.size();
    };
    {
        // The inner block destroys the thread before the list is read without the lock. The clock
        // has then reached only 30 ms, so the task due at 1000 ms is dropped.
        eng::DelayedTaskThread thread(clock);
        thread.Post(30ms, record("late"));
        thread.Post(10ms, record("first of two"));
        thread.Post(10ms, record("second of two"));
        thread.Post(0ms, record("now"));
        thread.Post(1000ms, record("never"));
        ASSERT_TRUE(WaitFor([&] { return count() == 1; }));
        // One step makes three tasks due together, so their order must come from due time and then
        // posting, not from when the clock moved.
        clock->Advance(30ms);
        ASSERT_TRUE(WaitFor([&] { return count() == 4; }));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "first of two", "second of two", "late"}));
}

TEST(OneShotTimerTest, FiresOnceItsLastStartsTimeHasPassedAndNotForAStoppedOne) {
    auto clock = std::make_shared<ManualTimerClock>();
    std::atomic<int> fired = 0;
    eng::OneShotTimer timer([&] { ++fired; }, clock);

    timer.Start(100ms);
    timer.Stop();
    EXPECT_FALSE(timer.IsArmed());
    clock->Advance(100ms);
    // Started again when the stopped deadline has come: only the new one counts.
    timer.Start(50ms);
    clock->Advance(49ms);
    ASSERT_TRUE(clock->Settle());
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.IsArmed());

    // A restart moves the deadline.
    timer.Start(50ms);
    // The restart came at 149 ms, which moves the deadline from 150 to 199. This step reaches 198,
    // past the old deadline, and nothing may fire until the last millisecond.
    clock->Advance(49ms);
    ASSERT_TRUE(clock->Settle());
    EXPECT_EQ(fired, 0);
    clock->Advance(1ms);
    ASSERT_TRUE(WaitFor([&] { return fired == 1; }));
    EXPECT_FALSE(timer.IsArmed());
}

}  // namespace
