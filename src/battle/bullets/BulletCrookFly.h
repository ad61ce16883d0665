#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 7: veers at a turn rate drawn once between FlyParam1 and FlyParam2 degrees a second, until it is 90°
// off its first course; stops at the first contact.
class BulletCrookFly : public BulletTypedFly {
public:
    BulletCrookFly(BulletScript& bullet, const BulletScriptParam& param);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }

    float TurnRate() const { return turnRate_; }
    float CurrentAngle() const { return currentAngle_; }

private:
    eng::Vector3 startPosition_;
    float turnRate_;
    float currentAngle_ = 0;
};

}  // namespace thimbra
