/*
 * Checks messages that the Java side sends to a scene object by name. Sending only queues the
 * message, from whichever thread, and the next frame hands it to the receiver that a component of
 * that object registered under the message's name. The listeners here log each message with the
 * object and the frame number, so one log shows the target, the order and the time of delivery.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "tests/support/LogCapture.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::JavaBridge;

// Stands for a listener component such as the channel's: it receives two of the Java side's answers.
class Listener : public eng::Component {
public:
    explicit Listener(std::vector<std::string>& log) : log_(log) {}
    void OnCreate() override {
        // Looked up while the component is created, so the bridge must be added to the engine
        // before a listener is spawned, as the fixture does.
        auto& bridge = JavaBridge::Get();
        bridge.AddMessageReceiver(*this, "InitCallback", [this](const std::string& msg) { Note("Init", msg); });
        bridge.AddMessageReceiver(*this, "DownloadGameCallback", [this](const std::string& msg) { Note("Download", msg); });
    }
    void Note(const char* what, const std::string& msg) {
        // Gives entries such as "Other:Init:x@1": object, receiver, text and frame.
        log_.push_back(Owner().Name() + ":" + what + ":" + msg + "@" +
                       std::to_string(eng::Engine::Get().GetClock().FrameCount()));
    }

private:
    std::vector<std::string>& log_;
};

class JavaMessageTest : public World {
protected:
    void SetUp() override {
        bridge_ = &GetEngine().AddSystem<JavaBridge>();
        eng::SceneObject& boot = Spawn("Boot");
        // Placed below another object, which shows that names are found at lower levels of the
        // scene too.
        Spawn("AndroidSDKListener", &boot.GetTransform()).AddComponent<Listener>(log_);
        Spawn("Other").AddComponent<Listener>(log_);
    }

    JavaBridge* bridge_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(JavaMessageTest, MessagesFromAnyThreadArriveOnTheNamedObjectAtTheNextFrame) {
    StepFrames(1);  // frame 1
    std::thread javaThread([this] { bridge_->SendMessage("AndroidSDKListener", "DownloadGameCallback", "0"); });
    // Waiting here fixes the order: the worker's message is queued before the one sent next.
    javaThread.join();
    bridge_->SendMessage("AndroidSDKListener", "InitCallback", "ready");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(bridge_->PendingMessageCount(), 2u);

    StepFrames(1);  // frame 2 delivers both, in the order sent, to that object only
    EXPECT_EQ(log_, (std::vector<std::string>{"AndroidSDKListener:Download:0@2", "AndroidSDKListener:Init:ready@2"}));
    EXPECT_EQ(bridge_->PendingMessageCount(), 0u);
}

TEST_F(JavaMessageTest, MessagesNobodyReceivesAreDroppedWithAWarning) {
    LogCapture capture;
    bridge_->SendMessage("Nobody", "InitCallback", "x");
    bridge_->SendMessage("AndroidSDKListener", "PayCallback", "x");
    // Three ways to miss: no object of that name, no receiver for that message, and an object that
    // is inactive.
    GetEngine().FindObject("Other")->SetActive(false);
    bridge_->SendMessage("Other", "InitCallback", "x");
    StepFrames(1);
    EXPECT_TRUE(log_.empty());
    int warnings = 0;
    for (const auto& line : capture.Lines()) warnings += line.level == eng::LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 3);
}

TEST_F(JavaMessageTest, ADestroyedReceiverGetsNothing) {
    eng::SceneObject* target = GetEngine().FindObject("AndroidSDKListener");
    eng::Destroy(*target->GetComponent<Listener>());
    StepFrames(1);
    // The same object gets a new listener. A single entry in the log shows that the destroyed one
    // no longer answers beside it.
    target->AddComponent<Listener>(log_);
    bridge_->SendMessage("AndroidSDKListener", "InitCallback", "again");
    StepFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"AndroidSDKListener:Init:again@2"}));
}

}  // namespace
}  // namespace thimbra::test
