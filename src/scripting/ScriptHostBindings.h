#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The script host's own classes: LuaManager, LuaUpdater, the environment handle, the event bus and LuaHelper.
void BindScriptHost(eng::bind::BindingRegistry& registry);
// Adds the launch helpers and BindScriptHost to every Lua environment made from now on.
void AddScriptHostBindings();

}  // namespace thimbra
