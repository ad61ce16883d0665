#pragma once

#include "engine/debugview/TopDownView.h"

namespace eng {
class Engine;
}

namespace thimbra {

// What the top-down debug view shows of the non-fighting characters: NPC zones (green outlines, white once
// they report the master), walking NPCs with their targets, cages with their door obstacles, guardians.
void DrawNpcs(eng::Engine& engine, eng::DebugDrawing& drawing);

}  // namespace thimbra
