/*
 * Holds references to three script globals and calls them from the engine's frame, late-frame and
 * physics callbacks. OnInit leads to Restart, which looks the globals up once, so a global
 * reassigned later takes effect only after another Restart. Script errors come back from TryCall
 * as values and go to ScriptErrorLog, and the references stay set.
 */
#include "src/scripting/LuaUpdater.h"

#include "engine/core/Engine.h"
#include "src/scripting/ScriptErrorLog.h"
#include "engine/script/Call.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchOnInit("LuaUpdater", "OnInit");
const eng::bind::PatchSlot kPatchRestart("LuaUpdater", "Restart");
const eng::bind::PatchSlot kPatchOnDispose("LuaUpdater", "OnDispose");

void LogFailure(const char* prefix, const std::optional<eng::bind::ScriptError>& failure) {
    if (failure) ScriptErrorLog::Write(prefix + failure->message + "\n" + failure->stackTrace);
}

}  // namespace

void LuaUpdater::OnInit(eng::bind::LuaEnv* luaEnv) {
    // A true result from the patch slot ends the method here, so Restart is not reached from this
    // body.
    if (kPatchOnInit.Run(this, luaEnv)) return;
    Restart(luaEnv);
}

void LuaUpdater::Restart(eng::bind::LuaEnv* luaEnv) {
    if (kPatchRestart.Run(this, luaEnv)) return;
    // A null environment clears the callables through OnDispose, which consults its own patch slot
    // first.
    if (!luaEnv) {
        OnDispose();
        return;
    }
    luaUpdate = luaEnv->GlobalFunction("Update");
    luaLateUpdate = luaEnv->GlobalFunction("LateUpdate");
    luaFixedUpdate = luaEnv->GlobalFunction("FixedUpdate");
}

void LuaUpdater::OnDispose() {
    if (kPatchOnDispose.Run(this)) return;
    luaUpdate = {};
    luaLateUpdate = {};
    luaFixedUpdate = {};
}

void LuaUpdater::OnFrame() {
    if (!luaUpdate.IsSet()) return;
    const eng::Clock& clock = eng::Engine::Get().GetClock();
    LogFailure("luaUpdate err : ", eng::bind::TryCall(luaUpdate, clock.DeltaTime(), clock.UnscaledDeltaTime()));
}

void LuaUpdater::OnLateFrame() {
    if (luaLateUpdate.IsSet()) LogFailure("luaLateUpdate err : ", eng::bind::TryCall(luaLateUpdate));
}

void LuaUpdater::OnPhysicsStep() {
    if (!luaFixedUpdate.IsSet()) return;
    LogFailure("luaFixedUpdate err : ", eng::bind::TryCall(luaFixedUpdate, eng::Engine::Get().GetClock().FixedDeltaTime()));
}

}  // namespace thimbra
