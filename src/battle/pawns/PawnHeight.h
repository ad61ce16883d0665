#pragma once

#include "engine/core/Transform.h"

namespace thimbra {

// Puts a transform at a height, keeping its x and z.
inline void SetHeight(eng::Transform& transform, float height) {
    eng::Vector3 position = transform.Position();
    position.y = height;
    transform.SetPosition(position);
}

}  // namespace thimbra
