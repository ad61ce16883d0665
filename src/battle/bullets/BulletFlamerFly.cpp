#include "src/battle/bullets/BulletFlamerFly.h"

#include "src/battle/RaycastHitPool.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletFlamerFly::BulletFlamerFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletFlyBase(bullet, param), bounceCount_(param.CurBounceCount), hitTime_(Now() + param.Speed) {}

void BulletFlamerFly::Update() {
    if (Now() < hitTime_) return;
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const int count = bullet_.CheckHitAll(first_, param_.Direction, param_.MaxDistance, *buffer, param_.TargetLayerMask);
    for (int i = 0; i < count; ++i) {
        const eng::PhysicsHit& hit = (*buffer)[std::size_t(i)];
        bullet_.InvokeHit(PawnOf(hit), hit.point, hit.normal, 0, bounceCount_, true);
    }
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
    bullet_.InvokeMoveEnd(Position());
    first_ = false;
}

}  // namespace thimbra
