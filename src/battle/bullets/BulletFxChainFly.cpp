/*
 * Places a stretched effect between the bullet and its target once, then sweeps that same fixed
 * line on every step.
 */
#include "src/battle/bullets/BulletFxChainFly.h"

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

// Members are initialised in the order the class declares them, so the distance and direction can
// rely on the start and target being set already.
BulletFxChainFly::BulletFxChainFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletTypedFly(bullet, param),
      startPosition_(Position()),
      targetPosition_(param.TargetPosition + eng::Vector3::Up()),
      totalDistance_(eng::Distance(startPosition_, targetPosition_)),
      direction_((targetPosition_ - startPosition_).Normalized()) {
    transform_.LookAt(targetPosition_);
    transform_.SetLocalScale({1, 1, totalDistance_});
}

BulletFlyResult BulletFxChainFly::Step(const BulletFlyTime&) {
    BulletFlyResult result;
    eng::PhysicsHit hit;
    if (bullet_.CheckHit(first_, direction_, hit, totalDistance_, param_.TargetLayerMask)) {
        result.AddHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
    }
    result.AddMoveEnd(targetPosition_);
    first_ = false;
    return result;
}

// Ends the move at the bullet's own position, not at the target as a step does.
BulletFlyResult BulletFxChainFly::Pass(const eng::Vector3&, float) {
    BulletFlyResult result;
    result.AddMoveEnd(Position());
    return result;
}

}  // namespace thimbra
