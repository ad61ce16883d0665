#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The battle vocabulary that exists below the scripts: the layer numbers and masks, the hit records, physics
// hits and the pawns' physics queries (RaycastTool).
void BindBattleVocabulary(bind::BindingRegistry& registry);

}  // namespace thimbra
