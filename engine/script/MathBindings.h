#pragma once

#include "engine/script/BindingRegistry.h"

namespace eng::bind {

// Vector2, Vector3, Vector4, Quaternion and Color as script values: constructors (`Vector3(1, 2, 3)`),
// components, arithmetic operators, equality and the common operations, under the engine's names.
void BindMath(BindingRegistry& registry);

}  // namespace eng::bind
