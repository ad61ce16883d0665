#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include "engine/script/Convert.h"
#include "engine/script/ScriptFunction.h"

namespace eng::bind {

namespace detail {

// Values whose push cannot raise a Lua error (nothing is allocated for them).
template <class T>
constexpr bool kPushCannotFail = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// Calls the function with the arguments, dropping results, in protected mode. Plain numbers and booleans go
// straight to lua_pcall; other arguments are pushed inside the protected body, where a failing conversion is
// caught like any other error.
template <class... A>
std::optional<ScriptError> ProtectedCallDroppingResults(lua_State* state, const ScriptRef& function, const A&... args) {
    constexpr int kCount = static_cast<int>(sizeof...(A));
    if constexpr ((kPushCannotFail<A> && ...)) {
        const int top = lua_gettop(state);
        if (BeginProtectedCall(state, function, kCount)) {
            (Push(state, args), ...);
            return FinishProtectedCall(state, top, kCount);
        }
    }
    return ProtectedRun(state, [&](lua_State* L) {
        function.Push(L);
        (Push(L, args), ...);
        lua_call(L, kCount, 0);
    });
}

}  // namespace detail

// Calls a script function from C++ with converted arguments. An error (in the function, or a result
// that does not fit R) goes to the environment's error report and R{} is returned; so does a call into an
// environment that is gone.
template <class R = void, class... A>
R CallFunction(const ScriptRef& function, const A&... args) {
    lua_State* state = function.State();
    if constexpr (std::is_void_v<R>) {
        if (!state) return;
        if (const std::optional<ScriptError> failure = detail::ProtectedCallDroppingResults(state, function, args...)) {
            ReportScriptError(state, *failure);
        }
    } else {
        using Bare = std::remove_cvref_t<R>;
        Bare result{};
        if (!state) return result;
        const std::optional<ScriptError> failure = ProtectedRun(state, [&](lua_State* L) {
            function.Push(L);
            (Push(L, args), ...);
            lua_call(L, static_cast<int>(sizeof...(A)), 1);
            if (!Convert<Bare>::Is(L, -1)) {
                luaL_error(L, "the script function returned %s where %s was expected", DescribeValue(L, -1).c_str(),
                           Convert<Bare>::Name(BindingRegistry::Of(L)).c_str());
            }
            result = Convert<Bare>::Get(L, -1);
        });
        if (failure) ReportScriptError(state, *failure);
        return result;
    }
}

// The same for callers that handle the error themselves; results are dropped.
template <class... A>
[[nodiscard]] std::optional<ScriptError> TryCall(const ScriptRef& function, const A&... args) {
    lua_State* state = function.State();
    if (!state) return std::nullopt;
    return detail::ProtectedCallDroppingResults(state, function, args...);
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
