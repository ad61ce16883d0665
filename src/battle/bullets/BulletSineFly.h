#pragma once

#include "src/battle/bullets/BulletWaveFlyBase.h"

namespace thimbra {

// Type 9: a sine wave about Direction, wavelength FlyParam1 and amplitude FlyParam2 (1 each when not
// positive), at Speed along the axis; stops at the first contact.
class BulletSineFly : public BulletWaveFlyBase {
public:
    static constexpr float kTwoPi = 6.2831855f;

    BulletSineFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }
};

}  // namespace thimbra
