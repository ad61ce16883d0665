/*
 * Flies a bullet whose course bends toward a target. Step lets Home turn direction_ first, then
 * sweeps along the new course and ends in a contact from HandleHit or a full move.
 * param_.Direction merely seeds direction_, which homing, bounces and Pass then change. The
 * distance from startPosition_ decides both when homing begins and when the flight ends.
 */
#include "src/battle/bullets/BulletTrackFly.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "src/battle/BattleData.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {
constexpr float kMaxFollowAngle = 90;
}  // namespace

BulletTrackFly::BulletTrackFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletTypedFly(bullet, param),
      startPosition_(Position()),
      turnRate_(param.FlyParam1),
      homingStartDistance_(param.FlyParam2),
      direction_(param.Direction),
      bounceCount_(param.CurBounceCount),
      passAllowance_(param.Pass ? BattleData::BulletStraightFlyPassCount : 0) {}

void BulletTrackFly::Home(float dist, float dt) {
    const eng::SceneObject* target = bullet_.TrackTarget();
    if (!track_ || !target || dist <= homingStartDistance_) return;
    eng::Vector3 toTarget = target->GetTransform().Position() - Position();
    toTarget.y = 0;
    // A target straight above or below has no horizontal direction to turn to, so the course
    // stays.
    if (toTarget.LengthSquared() == 0) return;
    // The vertical part of the cross product tells on which side of the course the target lies and
    // gives the angle its sign.
    const float side = eng::Dot(eng::Cross(direction_, toTarget), eng::Vector3::Up());
    float angle = eng::Angle(direction_, toTarget) * (side >= 0 ? 1.0f : -1.0f);
    if (std::fabs(angle) >= kMaxFollowAngle) return;
    const float step = turnRate_ * dt;
    // At 180 degrees a second a frame of 0.02 s allows 3.6°. A target 10° off gets a turn of 3.6°,
    // one 2° off is turned to exactly, so the course does not swing past it.
    if (std::fabs(angle) >= step) angle = step * (angle >= 0 ? 1.0f : -1.0f);
    // Normalised because Step multiplies the direction by the distance; a drift in length would
    // change the speed.
    direction_ = (eng::Quaternion::FromAngleAxis(angle, eng::Vector3::Up()) * direction_).Normalized();
}

bool BulletTrackFly::HandleHit(const eng::PhysicsHit& hit, BulletFlyResult& result) {
    PawnScript* pawn = PawnOf(hit);
    bool pierceContact = false;
    bool stop = true;
    if (IsDestruction(pawn)) {
        // Keeps a bullet still inside the pawn it pierced from reporting it again. A bounce in
        // between does not clear the id.
        if (piercePawnId_ != 0 && piercePawnId_ == pawn->PawnID) return false;
        piercePawnId_ = pawn->PawnID;
        pierceContact = true;
        stop = !param_.Pierce;
    } else if (bounceCount_ < param_.BounceCount) {
        ++bounceCount_;
        direction_ = Horizontal(eng::Reflect(direction_, hit.normal));
        stop = false;
    }
    FaceAndMoveTo(hit.point);
    // Cleared for pierces and bounces too, so a bullet that flies on keeps a straight course.
    track_ = false;
    result.AddContact({.pawn = pawn,
                       .point = hit.point,
                       .normal = hit.normal,
                       .bounceCount = bounceCount_,
                       .passAllowance = passAllowance_,
                       .pierce = pierceContact,
                       .stop = stop});
    return true;
}

BulletFlyResult BulletTrackFly::Step(const BulletFlyTime& time) {
    Home(eng::Distance(startPosition_, Position()), time.dt);
    const float moveDis = param_.Speed * time.dt;
    BulletFlyResult result;
    eng::PhysicsHit hit;
    const bool found = bullet_.CheckHit(first_, direction_, hit, moveDis, param_.TargetLayerMask);
    first_ = false;
    if (found && HandleHit(hit, result)) return result;
    const eng::Vector3 next = Position() + direction_ * moveDis;
    FaceAndMoveTo(next);
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    return result;
}

BulletFlyResult BulletTrackFly::Pass(const eng::Vector3& dir, float) {
    direction_ = dir;
    // Range is counted from the pass onward, while the bounces already made still count.
    startPosition_ = Position();
    track_ = false;
    return {};
}

}  // namespace thimbra
