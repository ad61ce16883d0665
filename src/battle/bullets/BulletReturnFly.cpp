#include "src/battle/bullets/BulletReturnFly.h"

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletReturnFly::BulletReturnFly(BulletScript& bullet, const BulletScriptParam& param, eng::Transform* target)
    : BulletFlyBase(bullet, param), target_(target), startPosition_(Position()) {}

void BulletReturnFly::Update() {
    eng::Vector3 toTarget = target_ ? target_->Position() - Position() : eng::Vector3{};
    toTarget.y = 0;
    if (toTarget.Length() < kArriveDistance) {
        bullet_.InvokeMoveEnd(Position());
        return;
    }
    const eng::Vector3 dir = toTarget.Normalized();
    const float moveDis = param_.Speed * DeltaTime();
    eng::PhysicsHit hit;
    if (bullet_.CheckHit(false, dir, hit, moveDis, param_.TargetLayerMask)) {
        PawnScript* pawn = PawnOf(hit);
        bullet_.InvokeHit(pawn, hit.point, hit.normal, 0, 0, true);
        if (!pawn || IsDestruction(pawn)) {
            bullet_.InvokeMoveEnd(Position());
            return;
        }
    }
    const eng::Vector3 next = Position() + dir * moveDis;
    FaceAndMoveTo(next);
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) bullet_.InvokeMoveEnd(next);
}

}  // namespace thimbra
