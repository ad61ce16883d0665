#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include "engine/script/Convert.h"
#include "engine/script/ScriptFunction.h"

namespace eng::bind {

// Calls a script function from C++ with converted arguments. An error (in the function, or a result
// that does not fit R) goes to the environment's error report and R{} is returned; so does a call into an
// environment that is gone.
template <class R = void, class... A>
R CallFunction(const ScriptRef& function, const A&... args) {
    using Bare = std::remove_cvref_t<R>;
    std::conditional_t<std::is_void_v<R>, int, Bare> result{};
    lua_State* state = function.State();
    if (!state) {
        if constexpr (std::is_void_v<R>) return;
        else return result;
    }
    const std::optional<ScriptError> failure = ProtectedRun(state, [&](lua_State* L) {
        function.Push(L);
        (Push(L, args), ...);
        lua_call(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
        if constexpr (!std::is_void_v<R>) {
            if (!Convert<Bare>::Is(L, -1)) {
                luaL_error(L, "the script function returned %s where %s was expected", DescribeValue(L, -1).c_str(),
                           Convert<Bare>::Name(BindingRegistry::Of(L)).c_str());
            }
            result = Convert<Bare>::Get(L, -1);
        }
    });
    if (failure) ReportScriptError(state, *failure);
    if constexpr (!std::is_void_v<R>) return result;
}

// The same for callers that handle the error themselves; results are dropped.
template <class... A>
[[nodiscard]] std::optional<ScriptError> TryCall(const ScriptRef& function, const A&... args) {
    lua_State* state = function.State();
    if (!state) return std::nullopt;
    return ProtectedRun(state, [&](lua_State* L) {
        function.Push(L);
        (Push(L, args), ...);
        lua_call(L, static_cast<int>(sizeof...(A)), 0);
    });
}

// Callbacks: a script function (or nil) becomes a std::function that calls it.
template <class R, class... A>
struct Convert<std::function<R(A...)>> {
    static bool Is(lua_State* state, int index) { return lua_isnil(state, index) || lua_isfunction(state, index); }
    static std::function<R(A...)> Get(lua_State* state, int index) {
        if (lua_isnil(state, index)) return {};
        if (!lua_isfunction(state, index)) RaiseWrongType(state, index, "function");
        return [function = ScriptRef(state, index)](A... args) -> R {
            return CallFunction<R>(function, args...);
        };
    }
    static void Push(lua_State* state, const std::function<R(A...)>&) {
        luaL_error(state, "native callbacks cannot be handed to scripts");
    }
    static std::string Name(const BindingRegistry&) { return "function"; }
};

}  // namespace eng::bind
