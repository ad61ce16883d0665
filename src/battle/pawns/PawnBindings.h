#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The pawn surface for scripts: PawnScript (fields, attach points, events, operations), PawnTool and the
// PawnIdleStateScript hook (bound so that patches can receive it). Needs the engine surface bound first.
void BindPawnScripts(bind::BindingRegistry& registry);

}  // namespace thimbra
