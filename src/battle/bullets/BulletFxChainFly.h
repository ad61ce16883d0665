#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 4: a chain that reaches one unit above TargetPosition at once. The bullet stays put, stretched along
// its forward axis to the target (a one-unit model spans the chain); every frame it reports the first thing
// on the line and raises move end at the target.
class BulletFxChainFly : public BulletTypedFly {
public:
    BulletFxChainFly(BulletScript& bullet, const BulletScriptParam& param);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3& dir, float now) override;

private:
    eng::Vector3 startPosition_;
    eng::Vector3 targetPosition_;
    float totalDistance_;
    eng::Vector3 direction_;
};

}  // namespace thimbra
