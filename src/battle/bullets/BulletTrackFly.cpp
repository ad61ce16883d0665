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
    : BulletFlyBase(bullet, param),
      startPosition_(Position()),
      turnRate_(param.FlyParam1),
      homingStartDistance_(param.FlyParam2),
      direction_(param.Direction),
      bounceCount_(param.CurBounceCount),
      totalPassCount_(param.Pass ? BattleData::BulletStraightFlyPassCount : 0) {}

void BulletTrackFly::Home(float dist) {
    const eng::SceneObject* target = bullet_.TrackTarget();
    if (!track_ || !target || dist <= homingStartDistance_) return;
    eng::Vector3 toTarget = target->GetTransform().Position() - Position();
    toTarget.y = 0;
    if (toTarget.LengthSquared() == 0) return;
    const float side = eng::Dot(eng::Cross(direction_, toTarget), eng::Vector3::Up());
    float angle = eng::Angle(direction_, toTarget) * (side >= 0 ? 1.0f : -1.0f);
    if (std::fabs(angle) >= kMaxFollowAngle) return;
    const float step = turnRate_ * DeltaTime();
    if (std::fabs(angle) >= step) angle = step * (angle >= 0 ? 1.0f : -1.0f);
    direction_ = (eng::Quaternion::FromAngleAxis(angle, eng::Vector3::Up()) * direction_).Normalized();
}

bool BulletTrackFly::HandleHit(const eng::PhysicsHit& hit) {
    PawnScript* pawn = PawnOf(hit);
    bool pierceContact = false;
    bool stop = true;
    if (IsDestruction(pawn)) {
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
    track_ = false;
    bullet_.InvokeHit(pawn, hit.point, hit.normal, pierceCount_, bounceCount_, true);
    if (pawn && passCount_ < totalPassCount_ + bullet_.BonusPassCount()) {
        ++passCount_;
        bullet_.InvokePass(hit.point, pawn->PawnID);
        if (bullet_.InPass()) return true;
    }
    if (pierceContact) ++pierceCount_;
    if (stop) bullet_.InvokeMoveEnd(hit.point);
    return true;
}

void BulletTrackFly::Update() {
    Home(eng::Distance(startPosition_, Position()));
    const float moveDis = param_.Speed * DeltaTime();
    eng::PhysicsHit hit;
    const bool found = bullet_.CheckHit(first_, direction_, hit, moveDis, param_.TargetLayerMask);
    first_ = false;
    if (found && HandleHit(hit)) return;
    const eng::Vector3 next = Position() + direction_ * moveDis;
    FaceAndMoveTo(next);
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) bullet_.InvokeMoveEnd(next);
}

void BulletTrackFly::Pass(const eng::Vector3& dir) {
    direction_ = dir;
    startPosition_ = Position();
    track_ = false;
}

}  // namespace thimbra
