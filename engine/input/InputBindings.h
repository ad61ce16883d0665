#pragma once

#include "engine/script/BindingRegistry.h"

namespace eng {

// The input surface for scripts: the on-screen Joystick (its settings, the stick fed directly or by a
// script of JoystickFrame records, its target and state).
void BindInput(bind::BindingRegistry& registry);
// Registers the input components for templates and adds BindInput to every Lua environment made from now on.
void AddInputScriptBindings();

}  // namespace eng
