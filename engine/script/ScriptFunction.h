#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/script/ScriptError.h"

namespace eng::bind {

// Whether a Lua environment is still open; shared by everything that keeps a reference into it, so that
// a callback outliving its environment does nothing instead of touching a closed state.
struct StateToken {
    lua_State* state = nullptr;
    // Expires when the environment closes; unlike the token itself, nothing but the environment keeps it.
    std::weak_ptr<const void> lifetime;
};

// A strong reference to one Lua value (kept in the registry), released when the last copy goes.
class ScriptRef {
public:
    ScriptRef() = default;
    // References the value at the index.
    ScriptRef(lua_State* state, int index);

    bool IsSet() const { return holder_ != nullptr; }
    // Null once the environment has been closed.
    lua_State* State() const;
    // Pushes the value (nil when unset or the environment is gone); false in the second case.
    bool Push(lua_State* state) const;
    // Whether both refer to the same Lua value.
    bool SameValue(const ScriptRef& other) const;
    std::weak_ptr<void> Weak() const { return holder_; }
    // Expires when the environment of the value closes (already expired for an unset reference): what holds
    // on to a script function ties its own end to this, as listeners and routines do.
    std::weak_ptr<const void> Lifetime() const;
    // The reference behind a Weak() handle, or an unset one once it was released.
    static ScriptRef FromWeak(const std::weak_ptr<void>& weak);

private:
    struct Holder;
    std::shared_ptr<Holder> holder_;
};

// A reference that must be a function (a listener, a patch).
struct FunctionRef : ScriptRef {
    using ScriptRef::ScriptRef;
};

// Runs `body(state)` in protected mode: a Lua error raised inside (by luaL_error or by script code) is
// caught and returned with its stack trace. The body runs in a stack frame of its own, which holds copies
// of the `count` values from index `first` on (at 1..count); the values below are out of its reach.
// Whatever the body leaves on the stack is removed. The body is called through a plain pointer, so nothing
// is allocated for it.
[[nodiscard]] std::optional<ScriptError> ProtectedRun(lua_State* state, int first, int count, void (*call)(void* body, lua_State*),
                                        void* body);
template <class Body>
[[nodiscard]] std::optional<ScriptError> ProtectedRun(lua_State* state, int first, int count, Body&& body) {
    return ProtectedRun(
        state, first, count,
        [](void* erased, lua_State* L) { (*static_cast<std::remove_reference_t<Body>*>(erased))(L); },
        const_cast<void*>(static_cast<const void*>(&body)));
}
template <class Body>
[[nodiscard]] std::optional<ScriptError> ProtectedRun(lua_State* state, Body&& body) {
    return ProtectedRun(state, 0, 0, std::forward<Body>(body));
}

// A protected call of a script function whose arguments cannot raise an error while they are pushed
// (numbers and booleans), without the frame of its own that ProtectedRun gives a body: BeginProtectedCall
// pushes the message handler and the function (false, pushing nothing, when the stack has no room for them
// and `count` arguments); the caller pushes the arguments; FinishProtectedCall calls with them and restores
// the stack to `top`, the height before BeginProtectedCall.
[[nodiscard]] bool BeginProtectedCall(lua_State* state, const ScriptRef& function, int count);
[[nodiscard]] std::optional<ScriptError> FinishProtectedCall(lua_State* state, int top, int count);

// Hands an error that no caller can take (a failing listener or patch) to the environment's error report.
void ReportScriptError(lua_State* state, const ScriptError& error);

}  // namespace eng::bind
