#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The engine surface for scripts: scene objects, transforms, components by type name, colliders, time,
// templates and loaded template assets, destruction and routines, under the engine's own names.
void BindEngine(bind::BindingRegistry& registry);

}  // namespace thimbra
