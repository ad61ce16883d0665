#include "src/scripting/LuaMessenger.h"

#include <exception>

#include "src/base/Logger.h"
#include "src/base/TextFormat.h"
#include "src/scripting/Messenger.h"
#include "engine/script/Convert.h"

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
    return Delegate{&type, type.fromScript(function), function.Lifetime()};
}

void LuaMessenger::AddListener(const std::string& eventType, const Delegate& handler) {
    RemoveListenersOfClosedEnvironments();
    Messenger::AddListener(eventType, *handler.type, handler.target);
    scriptListeners_.push_back({eventType, handler.target, handler.lifetime});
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
    Messenger::RemoveListener(eventType, handler.target);
}

int LuaMessenger::Broadcast(lua_State* state) {
    const std::string eventType = luaL_checkstring(state, 1);
    const int count = lua_gettop(state) - 1;
    if (count < 1 || count > 3) return luaL_error(state, "LuaMessenger.Broadcast: give the event name and 1 to 3 arguments");
    const Messenger::Listeners* listeners = Messenger::Find(eventType);
    if (!listeners || listeners->handlers.empty()) return 0;
    const std::vector<std::shared_ptr<const void>> snapshot = listeners->handlers;
    std::string failure;
    try {
        listeners->type->broadcastFromScript(state, 2, count, snapshot);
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
