/*
 * Steers the bullet back to a target one step at a time: it tests for arrival, sweeps the coming
 * move for contacts and then reports the move, leaving the moving and the raising of events to the
 * bullet.
 */
#include "src/battle/bullets/BulletReturnFly.h"

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletReturnFly::BulletReturnFly(BulletScript& bullet, const BulletScriptParam& param, eng::Transform* target)
    : BulletFlyBase(bullet, param), target_(target), startPosition_(Position()) {}

BulletFlyResult BulletReturnFly::Step(float dt) {
    BulletFlyResult result;
    eng::Vector3 toTarget = target_ ? target_->Position() - Position() : eng::Vector3{};
    toTarget.y = 0;
    // Tested before normalising, so dir comes from a vector at least 0.5 long; a null target
    // leaves toTarget at zero and ends here too.
    if (toTarget.Length() < kArriveDistance) {
        result.AddMoveEnd(Position());
        return result;
    }
    const eng::Vector3 dir = toTarget.Normalized();
    const float moveDis = param_.Speed * dt;
    eng::PhysicsHit hit;
    if (bullet_.CheckHit(false, dir, hit, moveDis, param_.TargetLayerMask)) {
        PawnScript* pawn = PawnOf(hit);
        result.AddHit(pawn, hit.point, hit.normal, 0, 0, true);
        if (!pawn || IsDestruction(pawn)) {
            result.AddMoveEnd(Position());
            return result;
        }
    }
    const eng::Vector3 next = Position() + dir * moveDis;
    result.AddMove(next);  // after the hits: their listeners see the bullet where it met them
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    return result;
}

}  // namespace thimbra
