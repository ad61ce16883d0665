/*
 * Derives each position from the time since launch instead of adding up steps, then sweeps the
 * straight way there; a contact ends the flight at its point.
 */
#include "src/battle/bullets/BulletSineFly.h"

#include <cmath>

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletSineFly::BulletSineFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletWaveFlyBase(bullet, param, now, 1, 1) {}

BulletFlyResult BulletSineFly::Step(const BulletFlyTime& time) {
    const float along = param_.Speed * (time.now - startTime_);
    // With a_ = 4 and b_ = 1, along = 1 gives sin(π/2) * 1, the local point (1, 0, 1).
    const eng::Vector3 next = ToWorld({along, 0, std::sin(kTwoPi * along / a_) * b_});
    BulletFlyResult result;
    eng::PhysicsHit hit;
    if (CheckMove(next, hit)) {
        FaceAndMoveTo(hit.point);
        result.AddHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
        result.AddMoveEnd(hit.point);
    } else {
        FaceAndMoveTo(next);
        // Measured straight from the start, sideways swing included.
        if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    }
    first_ = false;
    return result;
}

}  // namespace thimbra
