#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assert/Assert.h"
#include "engine/script/BindingRegistry.h"
#include "engine/script/ScriptError.h"
#include "engine/script/ScriptFunction.h"

namespace eng::bind {

// One Lua 5.3 environment: a state with the standard libraries, the binding registry, the patch table,
// and the module loader the host installs. Scripts load as text only: `load`, `loadfile` and `dofile` are
// limited to text chunks as well. Main thread only.
class LuaEnv {
public:
    // Turns a module name into its source: the loader rewrites the name into the chunk name the messages
    // should show ("Battle.Skill.Fire" -> "Battle/Skill/Fire.lua"); nullopt when not found.
    using ModuleLoader = std::function<std::optional<std::string>(std::string& modulePath)>;
    using ErrorReport = std::function<void(const ScriptError&)>;

    // A new environment; null when Lua could not create a state (out of memory).
    static std::unique_ptr<LuaEnv> Create();
    explicit LuaEnv(lua_State* state);
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    // The environment of a state it made (or of one of that state's threads); inline, as every call's
    // conversions reach the bindings through it.
    static LuaEnv& Of(lua_State* state) {
        LuaEnv* env = *static_cast<LuaEnv**>(lua_getextraspace(state));
        ENG_ASSERT(env, "LuaEnv::Of: the state was not created by LuaEnv");
        return *env;
    }

    lua_State* State() const { return state_; }
    BindingRegistry& Bindings() { return *bindings_; }
    const std::shared_ptr<StateToken>& Token() const { return token_; }

    // Runs a text chunk under the chunk name; returns the error if it failed.
    [[nodiscard]] std::optional<ScriptError> DoString(std::string_view text, const std::string& chunkName);
    // A module searcher consulted after package.preload (before the file searchers).
    void AddLoader(ModuleLoader loader);
    // Where errors go that no caller can take (listeners, patches, callbacks); the engine log by default.
    void SetErrorReport(ErrorReport report) { report_ = std::move(report); }
    void Report(const ScriptError& error) const;
    // The per-frame housekeeping: one incremental garbage-collection step.
    void Tick();
    // A global function, or an unset reference when the global is not a function.
    ScriptRef GlobalFunction(const char* name) const;

private:
    static int SearchModule(lua_State* state);
    void RestrictChunkLoading();

    lua_State* state_;
    std::shared_ptr<StateToken> token_;
    // The token's lifetime: owned here alone, released first when the environment closes.
    std::shared_ptr<const void> alive_;
    std::unique_ptr<BindingRegistry> bindings_;
    std::vector<std::unique_ptr<ModuleLoader>> loaders_;
    ErrorReport report_;
};

}  // namespace eng::bind
