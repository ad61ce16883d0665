/*
 * Keeps Lua values alive from C++ through registry references and runs script functions so that a
 * Lua error comes back as a ScriptError. Copies of a ScriptRef share one Holder, whose token tells
 * whether the Lua state is still open. Both ways of making a protected call put CaptureTrace below
 * the function, let lua_pcall run it, read a failure off the stack and then cut the stack back to
 * its old height.
 */
#include "engine/script/ScriptFunction.h"

#include "engine/script/BindingRegistry.h"
#include "engine/script/LuaEnv.h"

namespace eng::bind {

struct ScriptRef::Holder {
    std::shared_ptr<StateToken> token;
    int ref = LUA_NOREF;
    ~Holder() {
        // A closed state took its registry with it, so the slot is given back only while the token
        // still has a state.
        if (token->state) luaL_unref(token->state, LUA_REGISTRYINDEX, ref);
    }
};

ScriptRef::ScriptRef(lua_State* state, int index) : holder_(std::make_shared<Holder>()) {
    holder_->token = LuaEnv::Of(state).Token();
    lua_pushvalue(state, index);
    holder_->ref = luaL_ref(state, LUA_REGISTRYINDEX);
}

lua_State* ScriptRef::State() const { return holder_ ? holder_->token->state : nullptr; }

std::weak_ptr<const void> ScriptRef::Lifetime() const {
    return holder_ ? holder_->token->lifetime : std::weak_ptr<const void>();
}

bool ScriptRef::Push(lua_State* state) const {
    if (!holder_ || !holder_->token->state) {
        // One value is pushed on this path too, so the stack grows by one whatever the result.
        lua_pushnil(state);
        return false;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, holder_->ref);
    return true;
}

bool ScriptRef::SameValue(const ScriptRef& other) const {
    lua_State* state = State();
    if (!state || state != other.State()) return false;
    Push(state);
    other.Push(state);
    // Two references to one function hold different registry slots, so the values themselves are
    // compared, without running an __eq metamethod.
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same;
}

ScriptRef ScriptRef::FromWeak(const std::weak_ptr<void>& weak) {
    ScriptRef ref;
    ref.holder_ = std::static_pointer_cast<Holder>(weak.lock());
    return ref;
}

namespace {

// Message handler: turns the error into {message, stack trace} while the failing frames still exist.
int CaptureTrace(lua_State* state) {
    const char* message = luaL_tolstring(state, 1, nullptr);
    lua_createtable(state, 2, 0);
    lua_pushstring(state, message);
    lua_rawseti(state, -2, 1);
    // Level 1 leaves this handler itself out of the trace.
    luaL_traceback(state, state, nullptr, 1);
    lua_rawseti(state, -2, 2);
    return 1;
}

struct Body {
    void (*call)(void*, lua_State*);
    void* body;
};

int RunBody(lua_State* state) {
    const Body body = *static_cast<const Body*>(lua_touserdata(state, 1));
    lua_remove(state, 1);
    body.call(body.body, state);
    return 0;
}

// The error a failed lua_pcall with CaptureTrace as its handler left on top of the stack.
ScriptError ReadFailure(lua_State* state) {
    ScriptError failure;
    if (lua_istable(state, -1)) {
        lua_rawgeti(state, -1, 1);
        lua_rawgeti(state, -2, 2);
        failure.message = lua_tostring(state, -2) ? lua_tostring(state, -2) : "";
        failure.stackTrace = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
    } else {
        // Errors inside the message handler itself (out of memory) arrive as they are.
        failure.message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "error object is not a string";
    }
    return failure;
}

}  // namespace

std::optional<ScriptError> ProtectedRun(lua_State* state, int first, int count, void (*call)(void*, lua_State*),
                                        void* body) {
    const int top = lua_gettop(state);
    // A relative index would shift with the pushes that follow. With top 5, first -2 and count 2
    // it becomes 4; the handler lands at 6 and the copies of 4 and 5 at 9 and 10.
    first = count > 0 ? lua_absindex(state, first) : 0;
    Body erased{call, body};
    lua_pushcfunction(state, &CaptureTrace);
    lua_pushcfunction(state, &RunBody);
    lua_pushlightuserdata(state, &erased);
    for (int i = 0; i < count; ++i) lua_pushvalue(state, first + i);
    std::optional<ScriptError> failure;
    if (lua_pcall(state, 1 + count, 0, top + 1) != LUA_OK) failure = ReadFailure(state);
    lua_settop(state, top);
    return failure;
}

bool BeginProtectedCall(lua_State* state, const ScriptRef& function, int count) {
    if (!lua_checkstack(state, 2 + count)) return false;
    lua_pushcfunction(state, &CaptureTrace);
    function.Push(state);
    return true;
}

std::optional<ScriptError> FinishProtectedCall(lua_State* state, int top, int count) {
    std::optional<ScriptError> failure;
    // The handler sits just above the old top: with top 3 and count 2 it is at 4, the function at
    // 5 and the arguments at 6 and 7.
    if (lua_pcall(state, count, 0, top + 1) != LUA_OK) failure = ReadFailure(state);
    lua_settop(state, top);
    return failure;
}

void ReportScriptError(lua_State* state, const ScriptError& error) { LuaEnv::Of(state).Report(error); }

}  // namespace eng::bind
