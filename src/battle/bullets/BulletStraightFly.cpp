/*
 * Flies a bullet in a straight line. Step settles the speed, FindHit looks ahead by this frame's
 * distance, and HandleHit turns what was found into a pierce, a bounce or a stop, or tells Step to
 * fly on. The course lives in param_.Direction, which bounces and Pass rewrite for the steps that
 * follow.
 */
#include "src/battle/bullets/BulletStraightFly.h"

#include "engine/math/Vector3.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"BulletStraightFly", "Update"};
eng::bind::PatchSlot kPatchPass{"BulletStraightFly", "Pass"};
constexpr int kWallMask = 1 << Layer::TileWall;
}  // namespace

// boostTime_ turns the distance FlyParam1 into seconds at the start speed: 6 units at speed 12
// give 0.5 s. Bounces already counted in CurBounceCount use up BounceCount.
BulletStraightFly::BulletStraightFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletTypedFly(bullet, param),
      startPosition_(Position()),
      startTime_(now),
      speed_(param.Speed),
      boostTime_(param.FlyParam1 > 0 ? param.FlyParam1 / param.Speed : 0),
      acceleration_(param.FlyParam2),
      bounceCount_(param.CurBounceCount),
      passAllowance_(param.Pass ? BattleData::BulletStraightFlyPassCount : 0) {}

bool BulletStraightFly::FindHit(float moveDis, eng::PhysicsHit& hit) {
    const int mask = param_.TargetLayerMask;
    if ((mask & kWallMask) == 0) return bullet_.CheckHit(first_, param_.Direction, hit, moveDis, mask);
    eng::PhysicsHit wallHit, sphereHit;
    const bool wall = bullet_.CheckHitWall(first_, param_.Direction, wallHit, moveDis);
    // Walls are taken out of the sphere's mask, or the sphere, being wider than the ray, would
    // report walls the bullet only passes closely.
    const bool sphere = bullet_.CheckHit(first_, param_.Direction, sphereHit, moveDis, mask & ~kWallMask);
    if (wall && sphere) {
        const eng::Vector3 origin = bullet_.GetHitOrigin(first_, param_.Direction);
        hit = eng::Distance(sphereHit.point, origin) <= eng::Distance(wallHit.point, origin) ? sphereHit : wallHit;
    } else if (wall || sphere) {
        hit = wall ? wallHit : sphereHit;
    }
    return wall || sphere;
}

bool BulletStraightFly::HandleHit(const eng::PhysicsHit& hit, BulletFlyResult& result) {
    PawnScript* pawn = PawnOf(hit);
    bool pawnContact = false;
    bool stop = true;
    if (pawn && !IsDestruction(pawn)) {
        // While the bullet is still inside the pawn it pierced, the sweep can find that pawn
        // again; without this it would be reported anew in later frames. Just the last id is kept,
        // so piercing a second pawn makes the first one hittable again.
        if (piercePawnId_ != 0 && piercePawnId_ == pawn->PawnID) return false;
        piercePawnId_ = pawn->PawnID;
        pawnContact = true;
        stop = !param_.Pierce;
    } else if (bounceCount_ < param_.BounceCount) {
        // Walls and Destruction pawns both come here. With BounceCount 2 and bounceCount_ 1 this
        // bounce makes it 2, and the next such contact stops the bullet.
        ++bounceCount_;
        param_.Direction = Horizontal(eng::Reflect(param_.Direction, hit.normal));
        stop = false;
    }
    FaceAndMoveTo(hit.point);
    result.AddContact({.pawn = pawn,
                       .point = hit.point,
                       .normal = hit.normal,
                       .bounceCount = bounceCount_,
                       .passAllowance = passAllowance_,
                       .pierce = pawnContact,
                       .stop = stop});
    return true;
}

BulletFlyResult BulletStraightFly::Step(const BulletFlyTime& time) {
    // A script's replacement raises what it finds itself. Nothing of the flight is touched after it: it may
    // have dropped the flight.
    if (kPatchUpdate.Run(this)) return {};
    if (boostTime_ > 0 && time.now > startTime_ + boostTime_) {
        // At speed 10 with acceleration -20, a frame of 0.1 s leaves speed 8.
        speed_ += time.dt * acceleration_;
        if (speed_ < BattleData::BulletMinSpeed) speed_ = BattleData::BulletMinSpeed;
    }
    const float moveDis = speed_ * time.dt;
    BulletFlyResult result;
    eng::PhysicsHit hit;
    const bool found = FindHit(moveDis, hit);
    // Cleared after FindHit, which hands first_ to the checks and to GetHitOrigin; both must see
    // the same value.
    first_ = false;
    // A reported contact ends the frame at its point, and the rest of moveDis is not flown, even
    // after a bounce.
    if (found && HandleHit(hit, result)) return result;
    const eng::Vector3 next = Position() + param_.Direction * moveDis;
    FaceAndMoveTo(next);
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    return result;
}

BulletFlyResult BulletStraightFly::Pass(const eng::Vector3& dir, float) {
    if (kPatchPass.Run(this, dir)) return {};
    param_.Direction = dir;
    // MaxDistance counts anew from the point of the pass. Speed and startTime_ stay, so the delay
    // before the acceleration does not start over.
    startPosition_ = Position();
    return {};
}

}  // namespace thimbra
