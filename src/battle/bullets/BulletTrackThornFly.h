#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 11: ground strikes every FlyParam1 seconds that hop toward the bullet's track target at Speed (the
// first hop is one unit), for MaxDistance / Speed seconds. Each strike replays the bullet's effects (the
// object is switched off and on) and is reported as a point one unit above the ground, without a pawn.
class BulletTrackThornFly : public BulletTypedFly {
public:
    BulletTrackThornFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }

    float Lifetime() const { return lifetime_; }

private:
    float interval_;
    eng::Vector3 direction_;
    float startTime_;
    float lastTime_;
    float lifetime_;
};

}  // namespace thimbra
