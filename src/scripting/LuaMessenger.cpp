#include "src/scripting/LuaMessenger.h"

#include <exception>
#include <stdexcept>

#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "src/base/Logger.h"
#include "src/base/TextFormat.h"
#include "src/scripting/Messenger.h"

namespace thimbra {

namespace {

// "arg1 = {0}, typeof(arg1) = {1}, arg2 = ..." for the broadcast's arguments.
std::string DescribeArguments(lua_State* state, int first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        const std::string value = luaL_tolstring(state, first + i, nullptr);
        lua_pop(state, 1);
        if (i > 0) text += ", ";
        text += FormatText("arg" + number + " = {0}, typeof(arg" + number + ") = {1}", value,
                           eng::bind::DescribeValue(state, first + i));
    }
    return text;
}

// Restores the stack's top when the broadcast ends, however it ends.
class KeepTop {
public:
    explicit KeepTop(lua_State* state) : state_(state), top_(lua_gettop(state)) {}
    ~KeepTop() { lua_settop(state_, top_); }
    KeepTop(const KeepTop&) = delete;
    KeepTop& operator=(const KeepTop&) = delete;
    int Top() const { return top_; }

private:
    lua_State* state_;
    int top_;
};

// Pushes the argument cast to the parameter type: the converted value, or the original one (the failure
// logged) when it does not convert.
void PushCastArgument(lua_State* state, int index, const ScriptType& type) {
    if (!CastValue(state, index, type)) lua_pushvalue(state, index);
}

// Pushes onto the listener's stack the argument as its parameter type passes it. Values of types that
// stand for no C++ type cross as they are, within the broadcaster's environment only.
void PassArgument(lua_State* from, int index, const ScriptType& type, lua_State* to) {
    if (type.pass) {
        type.pass(from, index, to);
    } else if (from == to) {
        lua_pushvalue(from, index);
    } else if (&eng::bind::LuaEnv::Of(from) == &eng::bind::LuaEnv::Of(to)) {
        lua_pushvalue(from, index);
        lua_xmove(from, to, 1);
    } else {
        lua_pushnil(to);
    }
}

// Calls a script listener with the arguments at first..; an error in it is reported, not raised.
void CallScriptListener(const eng::bind::FunctionRef& function, lua_State* from, int first,
                        const std::vector<const ScriptType*>& params) {
    lua_State* state = function.State();
    if (!state) return;
    const int count = static_cast<int>(params.size());
    // The listener runs in a frame of its own: on the broadcaster's thread it sees only the arguments it
    // is handed; on another thread it reads them where they are.
    const bool sameThread = from == state;
    const auto failure = eng::bind::ProtectedRun(state, first, sameThread ? count : 0, [&](lua_State* L) {
        lua_State* source = sameThread ? L : from;
        const int at = sameThread ? 1 : first;
        function.Push(L);
        for (int i = 0; i < count; ++i) PassArgument(source, at + i, *params[static_cast<std::size_t>(i)], L);
        lua_call(L, count, 0);
    });
    if (failure) eng::bind::ReportScriptError(state, *failure);
}

// Casts the script arguments at first.. to the listeners' parameter types and calls every listener with
// them; throws std::runtime_error when an argument cannot be passed.
void BroadcastFromScript(lua_State* state, int first, int count, const ListenerType& type,
                         const std::vector<Listener>& listeners) {
    const std::vector<const ScriptType*>& params = type.params;
    if (count != static_cast<int>(params.size())) {
        throw std::runtime_error("the listeners take " + std::to_string(params.size()) + " arguments, not " +
                                 std::to_string(count));
    }
    const KeepTop keep(state);
    const int cast = keep.Top() + 1;
    for (int i = 0; i < count; ++i) PushCastArgument(state, first + i, *params[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        const ScriptType& param = *params[static_cast<std::size_t>(i)];
        if (param.fits && !param.fits(state, cast + i)) {
            throw std::runtime_error("an argument does not fit the listeners' parameter types");
        }
    }
    for (const Listener& listener : listeners) {
        if (const eng::bind::FunctionRef* function = listener.ScriptFunction()) {
            CallScriptListener(*function, state, cast, params);
        } else {
            listener.callFromScript(listener.target.get(), state, cast);
        }
    }
}

}  // namespace

LuaMessenger::TypeMap& LuaMessenger::MessageNameTypeMap() {
    static TypeMap map;
    return map;
}

std::optional<LuaMessenger::Delegate> LuaMessenger::CreateDelegate(const std::string& eventType,
                                                                   const eng::bind::FunctionRef& func) {
    const auto& types = MessageNameTypeMap().types;
    const auto found = types.find(eventType);
    if (found == types.end() || !found->second || !found->second->listener) {
        Logger::LogError("You should register eventType : {0} first!", eventType);
        return std::nullopt;
    }
    return Delegate::FromScript(*found->second->listener, func);
}

LuaMessenger::Delegate LuaMessenger::Delegate::FromScript(const ListenerType& type,
                                                          const eng::bind::FunctionRef& function) {
    return Delegate{&type, Listener::FromScript(function), function.Lifetime()};
}

void LuaMessenger::AddListener(const std::string& eventType, const Delegate& handler) {
    RemoveListenersOfClosedEnvironments();
    Messenger::AddListener(eventType, *handler.type, handler.listener);
    scriptListeners_.push_back({eventType, handler.listener.target, handler.lifetime});
}

void LuaMessenger::RemoveListenersOfClosedEnvironments() {
    std::erase_if(scriptListeners_, [](const ScriptListener& listener) {
        const std::shared_ptr<const void> target = listener.target.lock();
        if (target && listener.lifetime.expired()) Messenger::RemoveListener(listener.eventType, target);
        // A target that is gone was removed already, and its delegate collected.
        return !target || listener.lifetime.expired();
    });
}

void LuaMessenger::RemoveListener(const std::string& eventType, const Delegate& handler) {
    Messenger::RemoveListener(eventType, handler.listener.target);
}

int LuaMessenger::Broadcast(lua_State* state) {
    const std::string eventType = luaL_checkstring(state, 1);
    const int count = lua_gettop(state) - 1;
    if (count < 1 || count > 3) return luaL_error(state, "LuaMessenger.Broadcast: give the event name and 1 to 3 arguments");
    const Messenger::Listeners* listeners = Messenger::Find(eventType);
    if (!listeners || listeners->handlers.empty()) return 0;
    const ListenerType& type = *listeners->type;
    const std::vector<Listener> snapshot = listeners->handlers;
    std::string failure;
    try {
        BroadcastFromScript(state, 2, count, type, snapshot);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure.empty()) return 0;
    Logger::LogError("{0}:{1}", failure, DescribeArguments(state, 2, count));
    const std::string message = Messenger::MismatchedBroadcast(eventType).what();
    return luaL_error(state, "%s", message.c_str());
}

int LuaMessenger::CastType(lua_State* state) {
    const ScriptType* type = eng::bind::Convert<const ScriptType*>::Get(state, 1);
    if (!type) return luaL_error(state, "LuaMessenger.CastType: the type is nil");
    if (!CastValue(state, 2, *type)) lua_pushnil(state);
    return 1;
}

}  // namespace thimbra
