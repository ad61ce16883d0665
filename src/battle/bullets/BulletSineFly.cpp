#include "src/battle/bullets/BulletSineFly.h"

#include <cmath>

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletSineFly::BulletSineFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletWaveFlyBase(bullet, param, 1, 1) {}

void BulletSineFly::Update() {
    const float along = param_.Speed * (Now() - startTime_);
    const eng::Vector3 next = ToWorld({along, 0, std::sin(kTwoPi * along / a_) * b_});
    eng::PhysicsHit hit;
    if (CheckMove(next, hit)) {
        FaceAndMoveTo(hit.point);
        bullet_.InvokeHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
        bullet_.InvokeMoveEnd(hit.point);
    } else {
        FaceAndMoveTo(next);
        if (eng::Distance(startPosition_, next) > param_.MaxDistance) bullet_.InvokeMoveEnd(next);
    }
    first_ = false;
}

}  // namespace thimbra
