#include "src/battle/BattleRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace thimbra {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{BattleRandom::kDefaultSeed};
    return generator;
}

}  // namespace

void BattleRandom::Seed(std::uint32_t seed) { Generator().seed(seed); }

float BattleRandom::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    if (min == max) return min;
    // The distribution's upper end is open; widening it by one step makes max itself reachable.
    std::uniform_real_distribution<float> distribution(min, std::nextafter(max, std::numeric_limits<float>::max()));
    return std::min(distribution(Generator()), max);
}

eng::Vector2 BattleRandom::InsideUnitCircle() {
    // Rejection from the enclosing square keeps the points uniform over the disc.
    std::uniform_real_distribution<float> coordinate(-1, 1);
    for (;;) {
        const eng::Vector2 point{coordinate(Generator()), coordinate(Generator())};
        if (point.x * point.x + point.y * point.y <= 1) return point;
    }
}

eng::Vector3 BattleRandom::OnUnitSphere() {
    std::normal_distribution<float> normal(0, 1);
    for (;;) {
        const eng::Vector3 v{normal(Generator()), normal(Generator()), normal(Generator())};
        if (v.LengthSquared() > 1e-6f) return v.Normalized();
    }
}

}  // namespace thimbra
