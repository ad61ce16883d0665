/*
 * Waits out a delay, then sweeps the full range on every step and reports what it finds, while the
 * bullet stays in place.
 */
#include "src/battle/bullets/BulletFlamerFly.h"

#include "src/battle/RaycastHitPool.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletFlamerFly::BulletFlamerFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletTypedFly(bullet, param), bounceCount_(param.CurBounceCount), hitTime_(now + param.Speed) {}

BulletFlyResult BulletFlamerFly::Step(const BulletFlyTime& time) {
    BulletFlyResult result;
    if (time.now < hitTime_) return result;
    // The buffer is borrowed from the pool and must go back after the loop. The result holds
    // copies of the points and normals, so it stays valid after that.
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const int count = bullet_.CheckHitAll(first_, param_.Direction, param_.MaxDistance, *buffer, param_.TargetLayerMask);
    for (int i = 0; i < count; ++i) {
        const eng::PhysicsHit& hit = (*buffer)[std::size_t(i)];
        result.AddHit(PawnOf(hit), hit.point, hit.normal, 0, bounceCount_, true);
    }
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
    result.AddMoveEnd(Position());
    first_ = false;
    return result;
}

}  // namespace thimbra
