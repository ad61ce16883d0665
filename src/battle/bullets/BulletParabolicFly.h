#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 2: an arc thrown at TargetPosition at a horizontal Speed under BattleData::BulletGravity. Heights more
// than kHeightLimit above the ground are drawn at a quarter (kHeightLimitRate) of their excess; while above
// its start height the arc flies over walls. Landing (height 0) is reported as a hit without a pawn.
class BulletParabolicFly : public BulletTypedFly {
public:
    static constexpr float kHeightLimit = 2;
    static constexpr float kHeightLimitRate = 0.25f;

    BulletParabolicFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3& dir, float now) override;

    float VerticalStartSpeed() const { return verticalSpeed_; }

private:
    eng::Vector3 startPosition_;
    float startTime_;
    float verticalSpeed_ = 0;
    eng::Vector3 horizontalDirection_;
};

}  // namespace thimbra
