#pragma once

namespace thimbra {

// Makes the battle scene's own types available to templates: "BattleScript", "RoomDebug" (fields "grid", an
// inline template of one tile, and "gridWidth") and "RoomGrid" ("box", the path of the tile's box below it),
// with the engine's render and animation components the camera rig is made of. Calling it again changes
// nothing.
void RegisterSceneComponents();

}  // namespace thimbra
