#pragma once

#include "engine/core/Object.h"
#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// The flight back to a target, made by BulletScript::Return with the component's stored (raw) parameters:
// horizontal moves at Speed toward the target, reporting contacts; an obstacle or a "Destruction" pawn
// stops it, other pawns are flown through; it arrives within kArriveDistance (horizontally) and gives up
// MaxDistance from where it began. A destroyed target counts as reached.
class BulletReturnFly : private BulletFlyBase {
public:
    static constexpr float kArriveDistance = 0.5f;

    BulletReturnFly(BulletScript& bullet, const BulletScriptParam& param, eng::Transform* target);

    // One frame of the flight back, as IBulletFly::Step (it needs only the frame's delta time).
    [[nodiscard]] BulletFlyResult Step(float dt);

private:
    eng::Ref<eng::Transform> target_;
    eng::Vector3 startPosition_;
};

}  // namespace thimbra
