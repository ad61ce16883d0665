#pragma once

namespace thimbra {

// Adds the pawn, bullet and beam surface to every Lua environment made from now on, and registers their
// component types for templates. Call once at start-up, before the first environment.
void AddBattleScriptBindings();

}  // namespace thimbra
