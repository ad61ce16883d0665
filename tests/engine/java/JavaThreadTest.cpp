/*
 * Checks the rule that ties some Java references to the main thread. A request under this rule
 * from another thread throws before anything is created or recorded, while the same request
 * without the rule passes. The main thread is whichever thread was recorded last, so it can be
 * moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaThreadError.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::JavaBridge;
using eng::JavaThreadRule;

class JavaThreadTest : public World {
protected:
    void SetUp() override {
        bridge_ = &GetEngine().AddSystem<JavaBridge>();
        bridge_->Journal().SetRecording(true);
    }

    // Runs the call on a worker thread and returns the refusal's text ("" when nothing was thrown).
    template <class Call>
    std::string RefusalOffTheMainThread(Call call) {
        // The exception is caught inside the worker, because one that leaves a thread's function
        // ends the program. The text is read after the join, when the worker can no longer write
        // to it.
        std::string refusal;
        std::thread worker([&] {
            try {
                call();
            } catch (const eng::JavaThreadError& error) {
                refusal = error.what();
            }
        });
        worker.join();
        return refusal;
    }

    JavaBridge* bridge_ = nullptr;
};

TEST_F(JavaThreadTest, MainThreadOnlyReferencesAreRefusedOnOtherThreads) {
    EXPECT_EQ(RefusalOffTheMainThread([this] {
                  (void)bridge_->NewObject("java.util.HashMap", {}, JavaThreadRule::MainThreadOnly);
              }),
              "JavaObject(java.util.HashMap) can only be called from the main thread.");
    EXPECT_EQ(RefusalOffTheMainThread([this] {
                  (void)bridge_->FindClass("com.vornak.pushnotification.PushNotifacationManager",
                                           JavaThreadRule::MainThreadOnly);
              }),
              "JavaClass(com.vornak.pushnotification.PushNotifacationManager) can only be called from the main thread.");
    // Nothing was made.
    EXPECT_EQ(bridge_->Journal().LiveObjects(), 0);
    // The refused requests left no trace in the journal either, although recording is on.
    EXPECT_TRUE(bridge_->Journal().Calls().empty());

    // The same requests pass on the main thread, and without the rule on any thread.
    EXPECT_TRUE(bridge_->NewObject("java.util.HashMap", {}, JavaThreadRule::MainThreadOnly).Ok());
    // Empty text means that nothing was thrown; the check inside the worker shows that the object
    // was really made.
    EXPECT_EQ(RefusalOffTheMainThread([this] { EXPECT_TRUE(bridge_->NewObject("java.util.HashMap").Ok()); }), "");
}

TEST_F(JavaThreadTest, TheMainThreadCanBeRecordedAgain) {
    EXPECT_TRUE(bridge_->IsMainThread());
    // Records the calling thread, here the worker, so the test's own thread stops being the main
    // one until it records itself again.
    std::thread other([this] { bridge_->SetMainThread(); });
    other.join();
    EXPECT_FALSE(bridge_->IsMainThread());
    bridge_->SetMainThread();
    EXPECT_TRUE(bridge_->IsMainThread());
}

}  // namespace
}  // namespace thimbra::test
