#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The projectile surface for scripts: BulletScriptParam (a record), BulletScript with its events and hit
// geometry (the hit checks hand back the hit, or a list of hits, instead of filling a record), the patchable
// flights, BezierMaker, and the beams with their parameter records. Needs the engine surface, the battle
// vocabulary and the pawn surface bound first.
void BindBulletScripts(bind::BindingRegistry& registry);

}  // namespace thimbra
