#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 3: falls from BattleData::BulletDropInitY above TargetPosition after a delay of FlyParam1 seconds, at
// Speed, and lands at height 0. It makes no sweep: the landing is reported as a hit without a pawn and the
// scripts judge the area.
class BulletDropFly : public BulletTypedFly {
public:
    BulletDropFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3& dir, float now) override;

private:
    eng::Vector3 startPosition_;
    eng::Vector3 targetPosition_;
    float startTime_;
};

}  // namespace thimbra
