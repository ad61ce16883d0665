#pragma once

#include "src/battle/bullets/BulletFlyBase.h"
#include "src/battle/bullets/IBulletFly.h"

namespace thimbra {

// Type 6: a flame that, once its delay (Speed, in seconds) is over, reports everything within MaxDistance
// every frame and raises move end, without moving.
class BulletFlamerFly : public IBulletFly, private BulletFlyBase {
public:
    BulletFlamerFly(BulletScript& bullet, const BulletScriptParam& param);

    void Update() override;
    void Pass(const eng::Vector3&) override {}

private:
    int bounceCount_;
    float hitTime_;
};

}  // namespace thimbra
