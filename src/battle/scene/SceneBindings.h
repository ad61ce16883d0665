#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The battle scene root for scripts: BattleScript (with its static I), RoomDebug and RoomGrid.
void BindBattleScene(eng::bind::BindingRegistry& registry);
// Adds the battle vocabulary and BindBattleScene to every Lua environment made from now on, and registers
// the scene's component types for templates.
void AddBattleSceneScriptBindings();

}  // namespace thimbra
