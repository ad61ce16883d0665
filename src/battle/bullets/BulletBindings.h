#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The projectile surface for scripts: BulletScriptParam (a record), BulletScript with its events and hit
// geometry (the hit checks hand back the hit, or a list of hits, instead of filling a record), the patchable
// flights, BezierMaker, and the beams with their parameter records.
void BindBulletScripts(eng::bind::BindingRegistry& registry);
// Adds the pawn surface and BindBulletScripts to every Lua environment made from now on, and registers the
// bullet and beam component types for templates. Call at start-up, before the first environment.
void AddBulletScriptBindings();

}  // namespace thimbra
