#pragma once

#include <array>
#include <cstdint>

#include "src/battle/bullets/BulletFlyType.h"

namespace thimbra {

// How many hits bullets have raised (onHit, after the repeat guard) since the last Reset, by the flight type
// of the bullet's record: what a host reports of a battle without asking the scripts. Main thread only.
class BulletHitCounts {
public:
    static constexpr int kTypeCount = static_cast<int>(BulletFlyType::HitSlow) + 1;

    static void Reset();
    static void Count(BulletFlyType type);
    // Hits of bullets of this type; types with no name count under None.
    static std::int64_t Of(BulletFlyType type);
};

// The name a flight type has in BulletFlyType ("Straight", "TrackThorn"); "None" for a number without one.
const char* BulletFlyTypeName(BulletFlyType type);

}  // namespace thimbra
