#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsHit.h"

namespace thimbra {

using RaycastHitBuffer = std::vector<eng::PhysicsHit>;

// Lends hit buffers to the queries that collect many hits, so that a query run every frame allocates
// nothing once the pool is warm. First in, first out: a borrower gets the buffer given back longest ago,
// or a new one of kBufferSize entries when none is waiting. Buffers are never cleared or resized; one not
// given back is simply not reused. Main thread only.
class RaycastHitPool {
public:
    static constexpr std::size_t kBufferSize = 20;

    static std::shared_ptr<RaycastHitBuffer> GetRaycastHitBuff();
    static void RecycleRaycastHit(std::shared_ptr<RaycastHitBuffer> buffer);

    // Buffers waiting to be lent (for tests and the debug overlay).
    static std::size_t QueuedCount();
};

}  // namespace thimbra
