#include "src/battle/bullets/BulletRoundFly.h"

#include <cmath>
#include <numbers>

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletRoundFly::BulletRoundFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletWaveFlyBase(bullet, param, 180, 1) {}

void BulletRoundFly::Update() {
    const float t = Now() - startTime_;
    const float theta = t * a_ * std::numbers::pi_v<float> / 180;
    const float radius = param_.Speed * t;
    const eng::Vector3 next = ToWorld({radius * std::sin(theta), 0, radius * std::cos(theta)});
    eng::PhysicsHit hit;
    if (CheckMove(next, hit)) bullet_.InvokeHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
    FaceAndMoveTo(next);
    if (t > b_) bullet_.InvokeMoveEnd(next);
    first_ = false;
}

}  // namespace thimbra
