#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 6: a flame that, once its delay (Speed, in seconds) is over, reports everything within MaxDistance
// every frame and raises move end, without moving.
class BulletFlamerFly : public BulletTypedFly {
public:
    BulletFlamerFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }

private:
    int bounceCount_;
    float hitTime_;
};

}  // namespace thimbra
