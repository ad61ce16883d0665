/*
 * Drops a bullet straight down onto its target after a delay, without any collision check; a pass
 * can send it off in a new direction.
 */
#include "src/battle/bullets/BulletDropFly.h"

#include "src/battle/BattleData.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletDropFly::BulletDropFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletTypedFly(bullet, param),
      startPosition_(param.TargetPosition + eng::Vector3{0, BattleData::BulletDropInitY, 0}),
      targetPosition_(param.TargetPosition),
      startTime_(now + param.FlyParam1) {
    transform_.SetPosition(startPosition_);
    // Replaces the direction in the flight's own copy of the parameters, so the one the script
    // gave plays no part in the fall.
    param_.Direction = eng::Vector3::Down();
    transform_.LookAt(targetPosition_);
}

BulletFlyResult BulletDropFly::Step(const BulletFlyTime& time) {
    BulletFlyResult result;
    if (time.now < startTime_) return result;
    const eng::Vector3 next = Position() + param_.Direction * (param_.Speed * time.dt);
    if (next.y < targetPosition_.y) {
        const eng::Vector3 landing{next.x, 0, next.z};
        transform_.SetPosition(landing);
        result.AddHit(nullptr, landing, eng::Vector3::Forward(), 0, 0, true);
        result.AddMoveEnd(landing);
        return result;
    }
    transform_.SetPosition(next);
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    return result;
}

// Starts the flight afresh from where the bullet is: range is measured from here and any delay
// left is dropped. The target stays, so its height still decides when the bullet lands.
BulletFlyResult BulletDropFly::Pass(const eng::Vector3& dir, float now) {
    param_.Direction = dir;
    startPosition_ = Position();
    startTime_ = now;
    return {};
}

}  // namespace thimbra
