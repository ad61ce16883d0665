#include "src/battle/bullets/BulletCrookFly.h"

#include "engine/math/Quaternion.h"
#include "src/battle/bullets/BulletRandom.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletCrookFly::BulletCrookFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletFlyBase(bullet, param),
      startPosition_(Position()),
      turnRate_(BulletRandom::Range(param.FlyParam1, param.FlyParam2)) {}

void BulletCrookFly::Update() {
    if (currentAngle_ > -90 && currentAngle_ < 90) currentAngle_ += DeltaTime() * turnRate_;
    const eng::Vector3 dir = eng::Quaternion::FromAngleAxis(currentAngle_, eng::Vector3::Up()) * param_.Direction;
    const float moveDis = param_.Speed * DeltaTime();
    eng::PhysicsHit hit;
    if (bullet_.CheckHit(first_, dir, hit, moveDis, param_.TargetLayerMask)) {
        FaceAndMoveTo(hit.point);
        bullet_.InvokeHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
        bullet_.InvokeMoveEnd(hit.point);
    } else {
        const eng::Vector3 next = Position() + dir * moveDis;
        FaceAndMoveTo(next);
        if (eng::Distance(startPosition_, next) > param_.MaxDistance) bullet_.InvokeMoveEnd(next);
    }
    first_ = false;
}

}  // namespace thimbra
