/*
 * Owns one Lua state from creation to close. The constructor stores the environment in the state's
 * extra space, opens the libraries, puts text-only chunk loaders in place, then adds the registry
 * and the patch table. Script text comes in by two routes: DoString compiles and runs a chunk at
 * once, while `require` reaches a host loader through SearchModule. The destructor undoes this in
 * a fixed order, because finalizers still run while the state closes.
 */
#include "engine/script/LuaEnv.h"

#include <cstdio>
#include <cstring>

#include "engine/assert/Assert.h"
#include "engine/core/Log.h"
#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptAllocator.h"
#include "engine/script/ScriptRandom.h"

namespace eng::bind {

namespace {

// Lua copies the main thread's extra space into each new thread, so a coroutine finds the same
// environment. The slot therefore has to be written before a thread is created.
LuaEnv*& EnvSlot(lua_State* state) { return *static_cast<LuaEnv**>(lua_getextraspace(state)); }

// An error outside any protected call: say what it was before Lua aborts (as luaL_newstate's states do).
int Panic(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "not a text");
    std::fflush(stderr);
    return 0;
}

// load(chunk [, name [, mode [, env]]]) with the mode forced to text.
int LoadText(lua_State* state) {
    lua_settop(state, 4);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, 4, LUA_MULTRET);
    return lua_gettop(state);
}

int LoadFileText(lua_State* state) {
    const char* path = luaL_optstring(state, 1, nullptr);
    if (luaL_loadfilex(state, path, "t") != LUA_OK) {
        // A failure is returned, not raised: nil goes below the message already on the stack,
        // giving `nil, message`. DoFileText raises the same failure instead.
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    if (!lua_isnoneornil(state, 3)) {
        lua_pushvalue(state, 3);
        if (!lua_setupvalue(state, -2, 1)) lua_pop(state, 1);
    }
    return 1;
}

int DoFileText(lua_State* state) {
    const char* path = luaL_optstring(state, 1, nullptr);
    lua_settop(state, 1);
    if (luaL_loadfilex(state, path, "t") != LUA_OK) return lua_error(state);
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - 1;
}

}  // namespace

std::unique_ptr<LuaEnv> LuaEnv::Create() {
    lua_State* state = lua_newstate(&CountingScriptAllocator, nullptr);
    if (state) lua_atpanic(state, &Panic);
    return state ? std::make_unique<LuaEnv>(state) : nullptr;
}

LuaEnv::LuaEnv(lua_State* state)
    : state_(state), token_(std::make_shared<StateToken>()), alive_(std::make_shared<const bool>(true)) {
    ENG_ASSERT(state_, "LuaEnv: construct with a new state (or use LuaEnv::Create)");
    token_->state = state_;
    token_->lifetime = alive_;
    EnvSlot(state_) = this;
    luaL_openlibs(state_);
    // Needs the libraries open, as it wraps the global `load` they define. Opening them afterwards
    // would bring the standard loaders back.
    RestrictChunkLoading();
    InstallScriptRandom(state_);
    bindings_ = std::make_unique<BindingRegistry>(state_);
    InstallPatchTable(state_);
}

LuaEnv::~LuaEnv() {
    PatchRegistry::Instance().RemoveAll(state_);
    // Listeners and routines tied to the environment end from here on.
    alive_.reset();
    // Members are destroyed after this body, so loaders_ and bindings_ still exist here for a
    // finalizer that calls `require` or a bound function during the close.
    lua_close(state_);
    // After the close: finalizers that ran during it could still reach references.
    token_->state = nullptr;
}

void LuaEnv::RestrictChunkLoading() {
    lua_getglobal(state_, "load");
    lua_pushcclosure(state_, &LoadText, 1);
    lua_setglobal(state_, "load");
    lua_register(state_, "loadfile", &LoadFileText);
    lua_register(state_, "dofile", &DoFileText);
}

std::optional<ScriptError> LuaEnv::DoString(std::string_view text, const std::string& chunkName) {
    return ProtectedRun(state_, [&](lua_State* state) {
        if (luaL_loadbufferx(state, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) lua_error(state);
        lua_call(state, 0, 0);
    });
}

void LuaEnv::AddLoader(ModuleLoader loader) {
    // The closure below holds a raw pointer to the loader. Each loader has its own heap
    // allocation, so that address stays valid when the vector grows.
    loaders_.push_back(std::make_unique<ModuleLoader>(std::move(loader)));
    lua_getglobal(state_, "package");
    lua_getfield(state_, -1, "searchers");
    const auto count = static_cast<lua_Integer>(lua_rawlen(state_, -1));
    // Shift the searchers after package.preload up by one and put ours in second place.
    for (lua_Integer i = count; i >= 2; --i) {
        // Working from the top down moves each entry before its place is overwritten: with 4
        // searchers, 4 goes to 5, 3 to 4 and 2 to 3. A loader added later is thus asked before
        // earlier ones.
        lua_rawgeti(state_, -1, i);
        lua_rawseti(state_, -2, i + 1);
    }
    lua_pushlightuserdata(state_, loaders_.back().get());
    lua_pushcclosure(state_, &SearchModule, 1);
    lua_rawseti(state_, -2, 2);
    lua_pop(state_, 2);
}

int LuaEnv::SearchModule(lua_State* state) {
    const auto* loader = static_cast<const ModuleLoader*>(lua_touserdata(state, lua_upvalueindex(1)));
    std::string path = luaL_checkstring(state, 1);
    const std::optional<std::string> source = (*loader)(path);
    if (!source) {
        // A string result tells `require` that nothing was found; it adds the text to its own
        // error if every searcher fails.
        lua_pushfstring(state, "\n\tno script '%s' in the script store", path.c_str());
        return 1;
    }
    const std::string chunkName = "@" + path;
    if (luaL_loadbufferx(state, source->data(), source->size(), chunkName.c_str(), "t") != LUA_OK) {
        return luaL_error(state, "error loading module '%s':\n\t%s", lua_tostring(state, 1), lua_tostring(state, -1));
    }
    lua_pushstring(state, path.c_str());
    return 2;
}

void LuaEnv::Report(const ScriptError& error) const {
    if (report_) {
        report_(error);
    } else {
        eng::Log::Error(error.message + "\n " + error.stackTrace);
    }
}

void LuaEnv::Tick() { lua_gc(state_, LUA_GCSTEP, 0); }

ScriptRef LuaEnv::GlobalFunction(const char* name) const {
    lua_getglobal(state_, name);
    ScriptRef function = lua_isfunction(state_, -1) ? ScriptRef(state_, -1) : ScriptRef();
    lua_pop(state_, 1);
    return function;
}

}  // namespace eng::bind
