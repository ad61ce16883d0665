#pragma once

#include "engine/script/BindingRegistry.h"

namespace eng {

// The rendering classes as scripts see them: shaders by name, materials with their properties and keywords,
// textures and render targets, renderers (found on objects by GetComponent("Renderer") or by their own kind)
// with their shared and own materials, cameras and the screen. Part of BindEngine.
void BindRendering(bind::BindingRegistry& registry);

}  // namespace eng
