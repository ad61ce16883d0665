#pragma once

#include "src/battle/bullets/BulletWaveFlyBase.h"

namespace thimbra {

// Type 10: an outward spiral turning FlyParam1 degrees a second (180 when not positive) while its radius
// grows by Speed a second; contacts are reported but never stop it, and its lifetime is FlyParam2 seconds
// (1 when not positive), after which it raises move end every frame.
class BulletRoundFly : public BulletWaveFlyBase {
public:
    BulletRoundFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }
};

}  // namespace thimbra
