#pragma once

#include "engine/math/Vector3.h"

namespace thimbra {

// What a bullet hit, carried by its hit event. A value: every receiver gets its own copy.
struct BulletHitInfo {
    int PawnID = 0;  // 0 when the hit is not on a pawn (wall, scene, obstacle)
    eng::Vector3 Position;
    eng::Vector3 Normal;
    int PierceCount = 0;  // pawns pierced before this hit
    int BounceCount = 0;  // bounces before or at this hit
};

}  // namespace thimbra
