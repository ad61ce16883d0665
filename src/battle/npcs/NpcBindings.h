#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The NPCs for scripts: NpcScript, TransferScript, NpcMovableScript, PrisonScript, GuardianScript, RoleScript.
void BindNpcScripts(eng::bind::BindingRegistry& registry);
// Adds the room surface and BindNpcScripts to every Lua environment made from now on, and registers the NPC
// component types for templates.
void AddNpcScriptBindings();

}  // namespace thimbra
