#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHit.h"

namespace thimbra {

// Orders hit records by distance, nearest first. Compare has equal distances compare equal; the sort order
// puts them in the order their colliders were made, so that hits at the same distance (every collider a sweep
// starts in) come in the same order whatever order the physics found them in.
struct RaycastHitComparer {
    // -1, 0 or 1 as a is nearer than, as near as, or farther than b.
    static int Compare(const eng::PhysicsHit& a, const eng::PhysicsHit& b) {
        return a.distance < b.distance ? -1 : (b.distance < a.distance ? 1 : 0);
    }
    bool operator()(const eng::PhysicsHit& a, const eng::PhysicsHit& b) const {
        if (a.distance != b.distance) return a.distance < b.distance;
        return SerialOf(a) < SerialOf(b);
    }

private:
    static std::uint64_t SerialOf(const eng::PhysicsHit& hit) {
        const eng::Collider* collider = hit.collider.Get();
        return collider ? collider->Serial() : 0;
    }
};

}  // namespace thimbra
