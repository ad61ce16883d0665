#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// Draws a static model; its box follows the object's transform.
class MeshRenderer : public Renderer {};

}  // namespace eng
