#include "src/battle/bullets/BulletHitSlowFly.h"

#include "src/battle/Layer.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"BulletHitSlowFly", "Update"};
eng::bind::PatchSlot kPatchPass{"BulletHitSlowFly", "Pass"};
constexpr int kSceneMask = 1 << Layer::Scene;
// Within this distance of its start the bullet ignores the scene, so it can leave the one who fired it.
constexpr float kSceneFreeDistance = 2;
}  // namespace

BulletHitSlowFly::BulletHitSlowFly(BulletScript& bullet, const BulletScriptParam& param)
    : BulletTypedFly(bullet, param),
      startPosition_(Position()),
      speed_(param.Speed),
      slowRatio_(param.FlyParam1 > 0 ? param.FlyParam1 : 0.1f) {}

bool BulletHitSlowFly::AddHits(std::span<const eng::PhysicsHit> hits, float now, BulletFlyResult& result) {
    bool obstacle = false;
    for (const eng::PhysicsHit& hit : hits) {
        PawnScript* pawn = PawnOf(hit);
        if (pawn) {
            const auto last = lastReportTime_.find(pawn->PawnID);
            if (last != lastReportTime_.end() && now - last->second < kHitInterval) continue;
            lastReportTime_[pawn->PawnID] = now;
        } else {
            obstacle = true;
        }
        result.AddHit(pawn, hit.point, hit.normal, 0, 0, false);
    }
    return obstacle;
}

BulletFlyResult BulletHitSlowFly::Step(const BulletFlyTime& time) {
    // A script's replacement raises what it finds itself; nothing of the flight is touched after it.
    if (kPatchUpdate.Run(this)) return {};
    const float moveDis = speed_ * (lastHit_ ? slowRatio_ : 1.0f) * time.dt;
    totalDistance_ += moveDis;
    const eng::Vector3 next = Position() + param_.Direction * moveDis;
    const int mask = totalDistance_ < kSceneFreeDistance ? param_.TargetLayerMask & ~kSceneMask : param_.TargetLayerMask;
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const int count = bullet_.CheckHitAll(first_, param_.Direction, moveDis, *buffer, mask);
    BulletFlyResult result;
    const bool obstacle = AddHits({buffer->data(), std::size_t(count)}, time.now, result);
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
    if (obstacle) {
        result.AddMoveEnd(next);
        return result;
    }
    result.AddMove(next);  // after the hits: their listeners see the bullet where it met them
    if (eng::Distance(startPosition_, next) > param_.MaxDistance) result.AddMoveEnd(next);
    first_ = false;
    lastHit_ = count > 0;
    return result;
}

BulletFlyResult BulletHitSlowFly::Pass(const eng::Vector3& dir, float) {
    if (kPatchPass.Run(this, dir)) return {};
    param_.Direction = dir;
    startPosition_ = Position();
    return {};
}

}  // namespace thimbra
