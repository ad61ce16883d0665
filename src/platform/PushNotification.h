#pragma once

#include <optional>
#include <string>

namespace thimbra {

// Local notifications through the notification plug-in on the Java side: started at launch (by SDK::Init),
// then the scripts' schedule and cancel requests. Every request is guarded: an error of its Java work is
// logged ("PushNotification <operation>, Exception: <error>") and the game goes on. The requests after Init
// need the plug-in that a successful Init found; before that they fail and are logged the same way. Without
// a Java side at all nothing is asked and nothing is logged. Main thread only.
class PushNotification {
public:
    // Finds the plug-in (under the main-thread rule) and starts it with the running activity.
    static void Init();
    // Schedules notification `name` (the name cancels it) to fire after `delay`, in the unit the scripts and
    // the plug-in agree on. A missing title or body is left out of the request. An empty name is an error.
    static void AddPushNotification(int id, const std::string& name, int delay, bool repeat,
                                    const std::optional<std::string>& title, const std::optional<std::string>& body);
    static void RemovePushNotification(const std::string& name);
    static void RemoveAllPushNotification();
    static void ExitGame();

    // Forgets the plug-in (for a new Java side, as with a new engine).
    static void Reset();
};

}  // namespace thimbra
