#pragma once

#include <lua.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/scripting/ListenerTypes.h"
#include "engine/script/ScriptFunction.h"

namespace thimbra {

// The scripts' face of the Messenger: script functions become typed listeners (the event's listener type
// comes from MessageNameTypeMap, which the scripts fill), and script broadcasts cast their loosely typed
// arguments to the listeners' parameter types. A script listener ends with its environment: the Messenger
// outlives every environment, so the listeners of closed ones are taken off it when the next is added.
// Main thread only.
class LuaMessenger {
public:
    // A listener made from a script function, with its type; the script keeps it to remove it again.
    struct Delegate {
        const ListenerType* type = nullptr;
        Listener listener;
        // The script function's environment (ScriptRef::Lifetime).
        std::weak_ptr<const void> lifetime;

        static Delegate FromScript(const ListenerType& type, const eng::bind::FunctionRef& function);
    };
    // Event name -> listener type; scripts read and write it.
    struct TypeMap {
        std::map<std::string, const ScriptType*> types;
    };

    static TypeMap& MessageNameTypeMap();
    // Nullopt (with "You should register eventType : {0} first!" logged) for an event without a type.
    [[nodiscard]] static std::optional<Delegate> CreateDelegate(const std::string& eventType,
                                                                const eng::bind::FunctionRef& func);
    static void AddListener(const std::string& eventType, const Delegate& handler);
    static void RemoveListener(const std::string& eventType, const Delegate& handler);

    // Script functions (they read the stack themselves):
    // Broadcast(eventType, arg1 [, arg2 [, arg3]]): casts and calls; on failure logs "{0}:{1}" and raises the
    // broadcast exception's message as a script error.
    static int Broadcast(lua_State* state);
    // CastType(type, value): the converted value, or nil (the reason logged).
    static int CastType(lua_State* state);

private:
    // A listener added from a script, for taking it off the Messenger once its environment has closed.
    struct ScriptListener {
        std::string eventType;
        std::weak_ptr<const void> target;
        std::weak_ptr<const void> lifetime;
    };
    static void RemoveListenersOfClosedEnvironments();

    static inline std::vector<ScriptListener> scriptListeners_;
};

}  // namespace thimbra
