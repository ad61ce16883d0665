#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The pawn surface for scripts: PawnScript (fields, attach points, events, operations), PawnTool and the
// PawnIdleStateScript hook (bound so that patches can receive it).
void BindPawnScripts(eng::bind::BindingRegistry& registry);
// Adds the battle vocabulary and BindPawnScripts to every Lua environment made from now on.
void AddPawnScriptBindings();

}  // namespace thimbra
