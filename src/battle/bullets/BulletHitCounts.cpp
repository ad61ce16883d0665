/*
 * Keeps one global hit counter for each flight type and gives the types their names, both through
 * the same index.
 */
#include "src/battle/bullets/BulletHitCounts.h"

namespace thimbra {

namespace {

std::array<std::int64_t, BulletHitCounts::kTypeCount> g_hits{};

// Numbers outside the named range share slot 0 with None: 13 keeps its own slot, while 14 and -1
// go to 0.
int IndexOf(BulletFlyType type) {
    const int index = static_cast<int>(type);
    return index > 0 && index < BulletHitCounts::kTypeCount ? index : 0;
}

}  // namespace

void BulletHitCounts::Reset() { g_hits.fill(0); }
void BulletHitCounts::Count(BulletFlyType type) { ++g_hits[static_cast<std::size_t>(IndexOf(type))]; }
std::int64_t BulletHitCounts::Of(BulletFlyType type) { return g_hits[static_cast<std::size_t>(IndexOf(type))]; }

const char* BulletFlyTypeName(BulletFlyType type) {
    // Names must stand in the order of the enum's numbers.
    static constexpr std::array<const char*, BulletHitCounts::kTypeCount> kNames = {
        "None", "Straight", "Parabolic", "Drop",  "FxChain",    "Laser",  "Flamer",
        "Crook", "Track",    "Sine",      "Round", "TrackThorn", "Bezier", "HitSlow"};
    return kNames[static_cast<std::size_t>(IndexOf(type))];
}

}  // namespace thimbra
