#pragma once

#include "engine/physics/PhysicsHit.h"

namespace thimbra {

// Orders hit records by distance, nearest first; equal distances compare equal.
struct RaycastHitComparer {
    // -1, 0 or 1 as a is nearer than, as near as, or farther than b.
    static int Compare(const eng::PhysicsHit& a, const eng::PhysicsHit& b) {
        return a.distance < b.distance ? -1 : (b.distance < a.distance ? 1 : 0);
    }
    bool operator()(const eng::PhysicsHit& a, const eng::PhysicsHit& b) const { return a.distance < b.distance; }
};

}  // namespace thimbra
