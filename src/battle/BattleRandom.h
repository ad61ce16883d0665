#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace thimbra {

// The battle's one random source: what the flights draw (the crook's turn rate, the Bezier curve's bend), the room
// objects and the camera (a drop's throw time, the continuous camera shake) and the interface's fly-to bursts. One
// generator for the process, seeded with a fixed value until a battle seeds it, so that the same seed and inputs
// give the same frames. Main thread only.
class BattleRandom {
public:
    static constexpr std::uint32_t kDefaultSeed = 20240601u;

    static void Seed(std::uint32_t seed);
    // Between min and max, both included (either order).
    static float Range(float min, float max);
    // A point drawn uniformly from the disc of radius 1.
    static eng::Vector2 InsideUnitCircle();
    // A direction drawn uniformly from the unit sphere.
    static eng::Vector3 OnUnitSphere();
};

}  // namespace thimbra
