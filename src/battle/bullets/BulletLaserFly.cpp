/*
 * Each step sweeps for the nearest wall to get the beam's length, stretches the bullet to it, then
 * sweeps that length again for what the beam touches. The findings go into a BulletFlyResult in a
 * fixed order (hits, pass, bounce, move end), which the bullet raises once the step has returned.
 * The bounce and pierce counts carry over from step to step.
 */
#include "src/battle/bullets/BulletLaserFly.h"

#include "engine/core/SceneObject.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {
constexpr float kWallGap = 2;
}  // namespace

BulletLaserFly::BulletLaserFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletTypedFly(bullet, param), bounceCount_(param.CurBounceCount) {}

void BulletLaserFly::AddHits(std::span<const eng::PhysicsHit> hits, BulletFlyResult& result) {
    const bool hitsBullets = (param_.TargetLayerMask & (1 << Layer::Bullet)) != 0;
    for (const eng::PhysicsHit& hit : hits) {
        BulletScript* other = hitsBullets && hit.Object() ? hit.Object()->GetComponent<BulletScript>() : nullptr;
        // A beam that hits bullets would otherwise report its own body.
        if (other == &bullet_) continue;
        if (other) {
            result.AddHitBullet(other, hit.point, hit.normal);
            continue;
        }
        PawnScript* pawn = PawnOf(hit);
        result.AddHit(pawn, hit.point, hit.normal, pierceCount_, bounceCount_, true);
        // Counted after the hit is added and not reset between steps: two pawns in the beam get 0
        // and 1 in the first step, 2 and 3 in the next.
        if (pawn) ++pierceCount_;
    }
}

BulletFlyResult BulletLaserFly::Step(const BulletFlyTime&) {
    const eng::Vector3 back = Position() - param_.Direction;
    eng::PhysicsHit wall;
    const bool wallHit = bullet_.CheckHit(true, param_.Direction, wall, param_.MaxDistance, Layer::BulletBlockLayer);
    length_ = (wallHit ? wall.distance : param_.MaxDistance) - kWallGap;
    transform_.LookAt(back + param_.Direction * length_);
    transform_.SetLocalScale({1, 1, length_});

    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const int count = bullet_.CheckHitAll(true, param_.Direction, length_, *buffer, param_.TargetLayerMask);
    const std::span<const eng::PhysicsHit> hits(buffer->data(), std::size_t(count));
    BulletFlyResult result;
    AddHits(hits, result);
    if (count > 0 && param_.Pass) {
        if (PawnScript* nearest = PawnOf(hits.front())) result.AddPass(hits.front().point, nearest);
    }
    // bounceCount_ starts at CurBounceCount: with 1 of 3 used up, two steps that meet a wall raise
    // bounces 2 and 3, later ones none.
    if (wallHit && bounceCount_ < param_.BounceCount) {
        ++bounceCount_;
        // The beam keeps its own course; the scripts start the bounced one.
        result.AddBounce(wall.point, Horizontal(eng::Reflect(param_.Direction, wall.normal)), bounceCount_);
    }
    // hits looks into the buffer, so the buffer goes back to the pool after the last use of hits.
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
    result.AddMoveEnd(Position());
    return result;
}

}  // namespace thimbra
