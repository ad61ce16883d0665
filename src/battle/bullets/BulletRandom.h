#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace thimbra {

// The uniform random source of the flights that draw (the crook's turn rate, the Bézier curve's bend). One
// generator for the process, seeded with a fixed value until a battle seeds it, so that the same seed and inputs
// give the same flights. Main thread only.
class BulletRandom {
public:
    static constexpr std::uint32_t kDefaultSeed = 20240602u;

    static void Seed(std::uint32_t seed);
    // Between min and max, both included (either order).
    static float Range(float min, float max);
    // A direction drawn uniformly from the unit sphere.
    static eng::Vector3 OnUnitSphere();
};

}  // namespace thimbra
