#pragma once

#include "engine/math/Vector3.h"

namespace thimbra {

// The uniform random source of the flights that draw (the crook's turn rate, the Bézier curve's bend).
class BulletRandom {
public:
    // Between min and max, both included (either order).
    static float Range(float min, float max);
    // A direction drawn uniformly from the unit sphere.
    static eng::Vector3 OnUnitSphere();
};

}  // namespace thimbra
