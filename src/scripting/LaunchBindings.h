#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The launch helpers offered to the scripts: the file utilities (GameUtility), FindChildTool, ColorUtil, the
// build flags (Config), TimeUtil, the Base64Tool type, binary message writing (BinaryWriter with
// BinaryWriterExtentions) and ObjectExtention.
void BindLaunch(bind::BindingRegistry& registry);

}  // namespace thimbra
