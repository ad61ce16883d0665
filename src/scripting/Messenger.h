#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/script/Call.h"
#include "src/scripting/Callback.h"
#include "src/scripting/ListenerTypes.h"

namespace thimbra {

class MessengerHelper;

// The global event bus: listeners register for an event name, broadcasters send to it, and every event
// name has exactly one listener signature (a mismatch throws). A broadcast calls the listeners registered
// when it began, in registration order. Every scene load clears the events not marked permanent.
// Main thread only.
class Messenger {
public:
    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    class BroadcastException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // All listeners of one event, of one listener type.
    struct Listeners {
        const ListenerType* type = nullptr;
        std::vector<Listener> handlers;
    };

    template <class... A>
    static void AddListener(const std::string& eventType, const Callback<A...>& handler) {
        AddListener(eventType, ListenerTypeOf<A...>(), Listener::FromCallback(handler));
    }
    template <class... A>
    static void RemoveListener(const std::string& eventType, const Callback<A...>& handler) {
        RemoveListener(eventType, handler.Target());
    }
    // Pass text as std::string: the argument types must be the listeners' parameter types.
    template <class... A>
    static void Broadcast(const std::string& eventType, const A&... args) {
        const Listeners* listeners = Find(eventType);
        if (!listeners) return;
        if (listeners->type != &ListenerTypeOf<A...>()) throw MismatchedBroadcast(eventType);
        const std::vector<Listener> snapshot = listeners->handlers;
        for (const Listener& listener : snapshot) {
            if (const eng::bind::FunctionRef* function = listener.ScriptFunction()) {
                eng::bind::CallFunction<void>(*function, args...);
            } else if (listener.native == typeid(Callback<A...>)) {
                (*static_cast<const typename Callback<A...>::Function*>(listener.target.get()))(args...);
            } else {
                throw MismatchedBroadcast(eventType);
            }
        }
    }

    // The type-erased forms LuaMessenger uses.
    static void AddListener(const std::string& eventType, const ListenerType& type, Listener handler);
    static void RemoveListener(const std::string& eventType, const std::shared_ptr<const void>& target);
    static const Listeners* Find(const std::string& eventType);

    static void MarkAsPermanent(const std::string& eventType);
    // Removes every event that is not permanent, listeners included.
    static void Cleanup();
    // Drops all listeners of the event and the event itself.
    static void RemovedUIMgrOnBroad(const std::string& eventType);
    static void PrintEventTable();

    static BroadcastException MismatchedBroadcast(const std::string& eventType);

private:
    // Creates the MessengerHelper when an engine runs and there is none yet.
    static void EnsureHelper();

    static inline std::map<std::string, Listeners> eventTable;
    static inline std::vector<std::string> permanentMessages;
    static inline eng::Ref<MessengerHelper> messengerHelper;
};

}  // namespace thimbra
