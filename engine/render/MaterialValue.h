#pragma once

#include <memory>

#include "engine/math/Vector4.h"

namespace eng {

class Texture;

// The value of one shader property. Colours and vectors share the four-component form (r, g, b, a = x, y,
// z, w), so a colour written as a vector reads back as the same colour.
struct MaterialValue {
    enum class Kind { Float, Vector, Texture };
    Kind kind = Kind::Float;
    float number = 0;
    Vector4 vector;
    std::shared_ptr<Texture> texture;
};

}  // namespace eng
