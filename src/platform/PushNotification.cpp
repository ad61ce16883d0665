/*
 * Turns notification requests into static calls on one Java class, which Init looks up and keeps
 * in _plugin. Each request that gets as far as Java work runs inside Guarded, where a failed
 * result, thrown by Check or Plugin as a JavaWorkError, ends as one log line. Init has to find the
 * class before the other requests can work, and Reset drops it so that the next Init looks it up
 * again.
 */
#include "src/platform/PushNotification.h"

#include <exception>
#include <functional>

#include "engine/java/JavaBridge.h"
#include "src/base/Logger.h"
#include "src/platform/AndroidTool.h"
#include "src/platform/ThreadCheckJavaClass.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra {

namespace contract = java_contract;

namespace {

// Empty until Init finds the class. No lock protects it, which is why callers must keep to the
// main thread.
std::optional<eng::JavaClass> _plugin;

// An error of a request's Java work, with the text that is logged for it.
struct JavaWorkError {
    std::string text;
};

// Turns a failed result into an exception, so a request stops at its first failing call.
void Check(const eng::JavaResult& result) {
    if (!result.Ok()) throw JavaWorkError{result.error};
}

const eng::JavaClass& Plugin() {
    if (!_plugin) throw JavaWorkError{"the notification plug-in is not started (PushNotification.Init)"};
    return *_plugin;
}

// Runs one request's Java work; any error of it is logged once under the operation's name.
void Guarded(const char* operation, const std::function<void()>& work) {
    if (!eng::JavaBridge::Find()) return;
    std::string error;
    try {
        work();
        return;
    } catch (const JavaWorkError& failure) {
        // JavaWorkError does not derive from std::exception and needs its own handler.
        error = failure.text;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    Logger::LogError("PushNotification {0}, Exception: {1}", operation, error);
}

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

void PushNotification::Init() {
    Guarded("Init", [] {
        // A repeated Init keeps the class but sends the start call again. If that call fails, the
        // class stays set and later requests are still tried.
        if (!_plugin) {
            eng::JavaClassResult plugin = ThreadCheckJavaClass::New(contract::kPushManagerClass);
            if (!plugin.Ok()) throw JavaWorkError{plugin.error};
            _plugin = std::move(plugin.javaClass);
        }
        // The activity is the engine's shared reference: dropping ours at the end is the release.
        const eng::JavaObjectPtr activity = eng::JavaBridge::Get().CurrentActivity();
        Check(_plugin->CallStatic(contract::kInitPushManager, {activity}));
    });
}

void PushNotification::AddPushNotification(int id, const std::string& name, int delay, bool repeat,
                                           const std::optional<std::string>& title,
                                           const std::optional<std::string>& body) {
    if (name.empty()) {
        Logger::LogError("PushNotification AddPushNotification, name is null or empty");
        return;
    }
    Guarded("AddPushNotification", [&] {
        // Every value crosses as text: id 7, delay 60 and repeat false become "7", "60" and
        // "false".
        const StringTable request = {{"id", Decimal(id)},        {"name", name},
                                     {"delay", Decimal(delay)},  {"sound", ""},
                                     {"badge", "1"},             {"repeat", repeat ? "true" : "false"},
                                     {"priority", "1"},          {"title", title},
                                     {"body", body}};
        // Fetched before the map is created, so a missing plug-in leaves no map to release.
        const eng::JavaClass& plugin = Plugin();
        eng::JavaObjectResult map = AndroidTool::CreateJavaHashMap(&request);
        if (!map.Ok()) throw JavaWorkError{map.error};
        const eng::JavaResult added = plugin.CallStatic(contract::kAddPush, {map.object});
        // Released before Check, which may throw and would then skip the release.
        map.object->Release();
        Check(added);
    });
}

void PushNotification::RemovePushNotification(const std::string& name) {
    if (name.empty()) {
        Logger::LogError("PushNotification RemovePushNotification, name is null or empty");
        return;
    }
    Guarded("RemovePushNotification", [&] { Check(Plugin().CallStatic(contract::kRemovePush, {name})); });
}

void PushNotification::RemoveAllPushNotification() {
    Guarded("RemoveAllPushNotification", [] { Check(Plugin().CallStatic(contract::kRemoveAllPush)); });
}

void PushNotification::ExitGame() {
    Guarded("ExitGame", [] { Check(Plugin().CallStatic(contract::kExitGame)); });
}

void PushNotification::Reset() { _plugin.reset(); }

}  // namespace thimbra
