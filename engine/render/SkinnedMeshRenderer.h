#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// Draws a model deformed by a skeleton; its local box is the one authored for the whole animated range. A
// type of its own (not a mesh renderer) because code that treats characters apart from props asks by type.
class SkinnedMeshRenderer : public Renderer {};

}  // namespace eng
