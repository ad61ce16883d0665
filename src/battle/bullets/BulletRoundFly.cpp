/*
 * Places the bullet on its spiral from the time since its start rather than by adding up frames,
 * so the path itself does not depend on the frame rate.
 */
#include "src/battle/bullets/BulletRoundFly.h"

#include <cmath>
#include <numbers>

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletRoundFly::BulletRoundFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletWaveFlyBase(bullet, param, now, 180, 1) {}

BulletFlyResult BulletRoundFly::Step(const BulletFlyTime& time) {
    const float t = time.now - startTime_;
    const float theta = t * a_ * std::numbers::pi_v<float> / 180;
    const float radius = param_.Speed * t;
    // With Speed 4 at 180 degrees a second, t = 0.5 gives an angle of pi/2 and a radius of 2:
    // local (2, 0, 0).
    const eng::Vector3 next = ToWorld({radius * std::sin(theta), 0, radius * std::cos(theta)});
    BulletFlyResult result;
    eng::PhysicsHit hit;
    if (CheckMove(next, hit)) result.AddHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
    result.AddMove(next);  // after the hits: their listeners see the bullet where it met them
    if (t > b_) result.AddMoveEnd(next);
    first_ = false;
    return result;
}

}  // namespace thimbra
