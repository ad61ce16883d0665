#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The launch helpers offered to the scripts: the file utilities (GameUtility), FindChildTool, ColorUtil, the
// build flags (Config), TimeUtil, the Base64Tool type, binary message writing (BinaryWriter with
// BinaryWriterExtensions) and ObjectExtension.
void BindLaunchHelpers(eng::bind::BindingRegistry& registry);
// Adds the engine surface and BindLaunchHelpers to every Lua environment made from now on.
void AddBaseScriptBindings();

}  // namespace thimbra
