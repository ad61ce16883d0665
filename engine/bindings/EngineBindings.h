#pragma once

#include "engine/script/BindingRegistry.h"

namespace eng {

// The engine surface for scripts: scene objects, transforms, components by type name, colliders, time,
// templates, destruction and routines, under the engine's own names.
void BindEngine(bind::BindingRegistry& registry);
// Adds BindEngine to every Lua environment made from now on (see bind::ScriptBindings).
void AddEngineScriptBindings();

}  // namespace eng
