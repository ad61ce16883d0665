#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The battle vocabulary that exists below the scripts: the layer numbers and masks, the hit records, physics
// hits and the pawns' physics queries (RaycastTool).
void BindBattleVocabulary(eng::bind::BindingRegistry& registry);
// Adds the engine surface and BindBattleVocabulary to every Lua environment made from now on.
void AddBattleScriptBindings();

}  // namespace thimbra
