#pragma once

#include "src/battle/bullets/BulletWaveFlyBase.h"
#include "src/battle/bullets/IBulletFly.h"

namespace thimbra {

// Type 9: a sine wave about Direction, wavelength FlyParam1 and amplitude FlyParam2 (1 each when not
// positive), at Speed along the axis; stops at the first contact.
class BulletSineFly : public IBulletFly, private BulletWaveFlyBase {
public:
    static constexpr float kTwoPi = 6.2831855f;

    BulletSineFly(BulletScript& bullet, const BulletScriptParam& param);

    void Update() override;
    void Pass(const eng::Vector3&) override {}
};

}  // namespace thimbra
