/*
 * Flies a bullet on a course that turns at a steady rate, sweeping ahead before each move and
 * ending at a contact or out of range.
 */
#include "src/battle/bullets/BulletCrookFly.h"

#include "engine/math/Quaternion.h"
#include "src/battle/BattleRandom.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletCrookFly::BulletCrookFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletTypedFly(bullet, param),
      startPosition_(Position()),
      turnRate_(BattleRandom::Range(param.FlyParam1, param.FlyParam2)) {}

BulletFlyResult BulletCrookFly::Step(const BulletFlyTime& time) {
    // The test comes before the addition, so the angle may overshoot: at 60 degrees a second and a
    // dt of 0.1, 84 becomes 90 and 88 becomes 94, and both then stay.
    if (currentAngle_ > -90 && currentAngle_ < 90) currentAngle_ += time.dt * turnRate_;
    const eng::Vector3 dir = eng::Quaternion::FromAngleAxis(currentAngle_, eng::Vector3::Up()) * param_.Direction;
    const float moveDis = param_.Speed * time.dt;
    BulletFlyResult result;
    eng::PhysicsHit hit;
    if (bullet_.CheckHit(first_, dir, hit, moveDis, param_.TargetLayerMask)) {
        FaceAndMoveTo(hit.point);
        result.AddHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
        result.AddMoveEnd(hit.point);
    } else {
        const eng::Vector3 next = Position() + dir * moveDis;
        FaceAndMoveTo(next);
        if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    }
    first_ = false;
    return result;
}

}  // namespace thimbra
