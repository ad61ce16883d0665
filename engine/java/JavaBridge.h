#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/java/JavaCallJournal.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaClassDefinition.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaValue.h"

namespace eng {

class Component;

enum class JavaThreadRule {
    AnyThread,
    // Refused with a JavaThreadError on any thread but the main one.
    MainThreadOnly,
};

// The stand-in for the phone's Java interop, one per engine (add it at start-up with
// `engine.AddSystem<JavaBridge>()`, from the main thread, which it records as the main thread).
//
// The Java side is whatever the host or a test defines: classes by name (JavaClassDefinition), the running
// activity, and the messages it sends back to named scene objects. The standard classes java.lang.String
// and java.util.HashMap are defined from the start (JavaStandardClasses.h); a definition of the same name
// replaces them.
//
// Threads: class lookup, object creation and calls may come from any thread (the Java side answers on its
// own threads, and the game calls some methods from them); defining classes is for set-up time. Messages
// may be sent from any thread and are delivered on the main thread at the start of the next frame.
class JavaBridge : public EngineSystem {
public:
    using MessageHandler = std::function<void(const std::string& argument)>;
    using ReceiverId = std::uint64_t;

    JavaBridge();
    ~JavaBridge() override;
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    // The bridge of the current engine; asserts that one was added.
    static JavaBridge& Get();
    // Null when there is no engine or it has no bridge: the game runs without a Java side.
    static JavaBridge* Find();

    // ----- the Java side -----
    void DefineClass(JavaClassDefinition definition);
    void RemoveClass(std::string_view name);
    void SetCurrentActivity(JavaObjectPtr activity);
    JavaCallJournal& Journal() { return *journal_; }

    // ----- the game's side -----
    [[nodiscard]] JavaClassResult FindClass(std::string_view name,
                                            JavaThreadRule rule = JavaThreadRule::AnyThread) const;
    // A new instance made by the class's constructor with the arguments.
    [[nodiscard]] JavaObjectResult NewObject(std::string_view className, const JavaArgs& args = {},
                                             JavaThreadRule rule = JavaThreadRule::AnyThread);
    // The running activity; null when the Java side has none.
    JavaObjectPtr CurrentActivity() const;

    // Records the calling thread as the main thread.
    void SetMainThread() { mainThread_ = std::this_thread::get_id(); }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }

    // ----- messages from the Java side to scene objects -----
    // Any thread. Delivered at the start of the next frame to every receiver of `method` on the first
    // active scene object named `objectName`; a message nobody receives is logged as a warning and dropped.
    void SendMessage(std::string objectName, std::string method, std::string argument);
    std::size_t PendingMessageCount() const;
    // Main thread. The receiver ends with its component (or with RemoveMessageReceiver).
    ReceiverId AddMessageReceiver(Component& component, std::string method, MessageHandler handler);
    void RemoveMessageReceiver(ReceiverId id);

    void OnFrameBegin() override { DeliverMessages(); }

private:
    struct Message {
        std::string objectName;
        std::string method;
        std::string argument;
    };
    struct Receiver {
        ReceiverId id;
        Ref<Component> component;
        std::string method;
        std::shared_ptr<MessageHandler> handler;
    };

    void RequireMainThread(const char* kind, std::string_view className) const;
    std::shared_ptr<const JavaClassDefinition> Definition(std::string_view name) const;
    void DeliverMessages();
    void Deliver(const Message& message);

    std::shared_ptr<JavaCallJournal> journal_ = std::make_shared<JavaCallJournal>();
    std::atomic<std::thread::id> mainThread_;

    mutable std::mutex classesMutex_;
    std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>> classes_;
    JavaObjectPtr activity_;

    mutable std::mutex messagesMutex_;
    std::vector<Message> messages_;

    std::vector<Receiver> receivers_;
    ReceiverId nextReceiverId_ = 1;
};

}  // namespace eng
