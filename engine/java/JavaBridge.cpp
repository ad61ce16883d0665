/*
 * Looks up Java classes defined by name, creates objects from them, and passes messages from the
 * Java side to scene components. Classes and the activity share one mutex and the message queue
 * has another, so both can be used from several threads. The receiver list has no lock and belongs
 * to the main thread. Messages wait in the queue until OnFrameBegin takes them as one batch and
 * matches each against the receivers by object and method. Classes and objects made here share the
 * bridge's journal.
 */
#include "engine/java/JavaBridge.h"

#include <algorithm>

#include "engine/assert/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/java/JavaStandardClasses.h"
#include "engine/java/JavaThreadError.h"

namespace eng {

// The constructing thread becomes the main thread until SetMainThread is called.
JavaBridge::JavaBridge() : mainThread_(std::this_thread::get_id()) { DefineStandardJavaClasses(*this); }

JavaBridge::~JavaBridge() = default;

JavaBridge& JavaBridge::Get() {
    JavaBridge* bridge = Find();
    ENG_ASSERT(bridge, "no JavaBridge: add one at start-up with engine.AddSystem<eng::JavaBridge>()");
    return *bridge;
}

JavaBridge* JavaBridge::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<JavaBridge>() : nullptr;
}

// ----- the Java side -----

void JavaBridge::DefineClass(JavaClassDefinition definition) {
    // Definitions are shared and const, so replacing or removing a class leaves one already handed
    // out alive and unchanged for its holders.
    auto shared = std::make_shared<const JavaClassDefinition>(std::move(definition));
    std::lock_guard lock(classesMutex_);
    classes_[shared->Name()] = std::move(shared);
}

void JavaBridge::RemoveClass(std::string_view name) {
    std::lock_guard lock(classesMutex_);
    if (auto found = classes_.find(name); found != classes_.end()) classes_.erase(found);
}

void JavaBridge::SetCurrentActivity(JavaObjectPtr activity) {
    std::lock_guard lock(classesMutex_);
    activity_ = std::move(activity);
}

JavaObjectPtr JavaBridge::CurrentActivity() const {
    std::lock_guard lock(classesMutex_);
    return activity_;
}

// ----- the game's side -----

std::shared_ptr<const JavaClassDefinition> JavaBridge::Definition(std::string_view name) const {
    std::lock_guard lock(classesMutex_);
    auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second;
}

void JavaBridge::RequireMainThread(const char* kind, std::string_view className) const {
    if (IsMainThread()) return;
    throw JavaThreadError(std::string(kind) + "(" + std::string(className) + ") can only be called from the main thread.");
}

JavaClassResult JavaBridge::FindClass(std::string_view name, JavaThreadRule rule) const {
    if (rule == JavaThreadRule::MainThreadOnly) RequireMainThread("JavaClass", name);
    auto definition = Definition(name);
    // An unknown class comes back as an error in the result, while calling from the wrong thread
    // throws.
    if (!definition) return {std::nullopt, "java.lang.ClassNotFoundException: " + std::string(name)};
    return {JavaClass(std::move(definition), journal_), {}};
}

JavaObjectResult JavaBridge::NewObject(std::string_view className, const JavaArgs& args, JavaThreadRule rule) {
    if (rule == JavaThreadRule::MainThreadOnly) RequireMainThread("JavaObject", className);
    auto definition = Definition(className);
    if (!definition) return {nullptr, "java.lang.ClassNotFoundException: " + std::string(className)};
    // Recorded before the constructor runs, so a construction that fails still appears in the
    // journal; an unknown class does not.
    journal_->Record(JavaCall::Kind::Constructor, definition->Name(), "<init>", args);
    auto object = std::make_shared<JavaObject>(definition, journal_);
    // A definition without a constructor yields an object whatever the arguments.
    if (const auto& constructor = definition->GetConstructor()) {
        JavaResult constructed = constructor(*object, args);
        if (!constructed.Ok()) return {nullptr, std::move(constructed.error)};
    }
    return {std::move(object), {}};
}

// ----- messages -----

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string argument) {
    std::lock_guard lock(messagesMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

std::size_t JavaBridge::PendingMessageCount() const {
    std::lock_guard lock(messagesMutex_);
    return messages_.size();
}

JavaBridge::ReceiverId JavaBridge::AddMessageReceiver(Component& component, std::string method,
                                                      MessageHandler handler) {
    ENG_ASSERT(IsMainThread(), "JavaBridge::AddMessageReceiver is for the main thread");
    // The entry and the return value use the same id, and the counter moves on afterwards, so ids
    // start at 1 and removed ones are not handed out again.
    receivers_.push_back({nextReceiverId_, Ref<Component>(component), std::move(method),
                          std::make_shared<MessageHandler>(std::move(handler))});
    return nextReceiverId_++;
}

void JavaBridge::RemoveMessageReceiver(ReceiverId id) {
    std::erase_if(receivers_, [id](const Receiver& receiver) { return receiver.id == id; });
}

void JavaBridge::DeliverMessages() {
    std::vector<Message> due;
    {
        // The lock covers just the swap, so a handler can call SendMessage without deadlock; what
        // it sends goes into the emptied queue and waits for the next delivery.
        std::lock_guard lock(messagesMutex_);
        due.swap(messages_);
    }
    if (due.empty()) return;
    // Receivers whose component is gone are dropped here, before the batch, because nothing
    // unregisters them when the component is destroyed.
    std::erase_if(receivers_, [](const Receiver& receiver) { return !receiver.component; });
    for (const Message& message : due) Deliver(message);
}

void JavaBridge::Deliver(const Message& message) {
    // Looked up for each message, since handlers of an earlier one may have changed the scene.
    SceneObject* target = Engine::Get().FindObject(message.objectName);
    if (!target) {
        Log::Warning("Java message " + message.method + " for '" + message.objectName +
                     "' dropped: no active scene object of that name");
        return;
    }
    // Handlers may add or remove receivers, or destroy components: call a snapshot, checking each ref.
    std::vector<std::pair<Ref<Component>, std::shared_ptr<MessageHandler>>> matching;
    for (const Receiver& receiver : receivers_) {
        Component* component = receiver.component.Get();
        if (component && &component->Owner() == target && receiver.method == message.method) {
            matching.emplace_back(receiver.component, receiver.handler);
        }
    }
    if (matching.empty()) {
        Log::Warning("Java message " + message.method + " for '" + message.objectName +
                     "' dropped: no component there receives it");
        return;
    }
    // The shared handler stays alive even if its receiver is removed midway, so it still runs for
    // this message; a receiver added now can first match the next message in the batch.
    for (const auto& [component, handler] : matching) {
        if (component) (*handler)(message.argument);
    }
}

}  // namespace eng
