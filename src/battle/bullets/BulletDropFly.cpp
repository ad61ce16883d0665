#include "src/battle/bullets/BulletDropFly.h"

#include "src/battle/BattleData.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletDropFly::BulletDropFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletFlyBase(bullet, param),
      startPosition_(param.TargetPosition + eng::Vector3{0, BattleData::BulletDropInitY, 0}),
      targetPosition_(param.TargetPosition),
      startTime_(Now() + param.FlyParam1) {
    transform_.SetPosition(startPosition_);
    param_.Direction = eng::Vector3::Down();
    transform_.LookAt(targetPosition_);
}

void BulletDropFly::Update() {
    if (Now() < startTime_) return;
    const eng::Vector3 next = Position() + param_.Direction * (param_.Speed * DeltaTime());
    if (next.y < targetPosition_.y) {
        const eng::Vector3 landing{next.x, 0, next.z};
        transform_.SetPosition(landing);
        bullet_.InvokeHit(nullptr, landing, eng::Vector3::Forward(), 0, 0, true);
        bullet_.InvokeMoveEnd(landing);
        return;
    }
    transform_.SetPosition(next);
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) bullet_.InvokeMoveEnd(next);
}

void BulletDropFly::Pass(const eng::Vector3& dir) {
    param_.Direction = dir;
    startPosition_ = Position();
    startTime_ = Now();
}

}  // namespace thimbra
