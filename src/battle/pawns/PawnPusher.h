#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHit.h"

namespace eng {
class CapsuleCollider;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// What a push came to: whether any monster was pushed, and whether the mover must stay where it is
// because one of the pushed monsters could not move.
struct PushResult {
    bool pushed = false;
    bool blocked = false;
};

// Shoves the monsters that block a capsule out of its way: the master's, before each of its moves. The
// capsule is the object's character mover, else its capsule collider; with neither, nothing is pushed.
class PawnPusher {
public:
    static constexpr std::size_t kMaxHits = 10;

    explicit PawnPusher(eng::SceneObject& owner);

    // Sweeps the capsule from `position` along the motion (PawnMinDistance further) against the Monster
    // layer; each monster hit that walls stop (IsBlock) and that lies ahead (its offset · motion > 0) is
    // moved by a third of the motion. Blocked when any of them could not move.
    PushResult TryPush(const eng::Vector3& position, const eng::Vector3& motion);

private:
    eng::Ref<eng::Transform> transform_;
    eng::Ref<eng::CapsuleCollider> shape_;
    std::array<eng::PhysicsHit, kMaxHits> hits_;
};

}  // namespace thimbra
