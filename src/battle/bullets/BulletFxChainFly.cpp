#include "src/battle/bullets/BulletFxChainFly.h"

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletFxChainFly::BulletFxChainFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletFlyBase(bullet, param),
      startPosition_(Position()),
      targetPosition_(param.TargetPosition + eng::Vector3::Up()),
      totalDistance_(eng::Distance(startPosition_, targetPosition_)),
      direction_((targetPosition_ - startPosition_).Normalized()) {
    transform_.LookAt(targetPosition_);
    transform_.SetLocalScale({1, 1, totalDistance_});
}

void BulletFxChainFly::Update() {
    eng::PhysicsHit hit;
    if (bullet_.CheckHit(first_, direction_, hit, totalDistance_, param_.TargetLayerMask)) {
        bullet_.InvokeHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
    }
    bullet_.InvokeMoveEnd(targetPosition_);
    first_ = false;
}

void BulletFxChainFly::Pass(const eng::Vector3&) { bullet_.InvokeMoveEnd(Position()); }

}  // namespace thimbra
