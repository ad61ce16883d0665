#pragma once

#include "src/battle/bullets/BulletFlyBase.h"
#include "src/battle/bullets/IBulletFly.h"

namespace thimbra {

// Type 7: veers at a turn rate drawn once between FlyParam1 and FlyParam2 degrees a second, until it is 90°
// off its first course; stops at the first contact.
class BulletCrookFly : public IBulletFly, private BulletFlyBase {
public:
    BulletCrookFly(BulletScript& bullet, const BulletScriptParam& param);

    void Update() override;
    void Pass(const eng::Vector3&) override {}

    float TurnRate() const { return turnRate_; }
    float CurrentAngle() const { return currentAngle_; }

private:
    eng::Vector3 startPosition_;
    float turnRate_;
    float currentAngle_ = 0;
};

}  // namespace thimbra
