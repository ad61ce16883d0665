#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The room objects for scripts: TrapScript, DoorScript, DoorConfigScript, CollideScript, RoomScript,
// AimLineScript; DropItemScript with its two moves behind IDropItemMove; FxScript with its two flights
// behind IFxFly; FxMagicBookScript.
void BindRoomScripts(eng::bind::BindingRegistry& registry);
// Adds the pawn surface and BindRoomScripts to every Lua environment made from now on, and registers the
// room component types for templates.
void AddRoomScriptBindings();

}  // namespace thimbra
