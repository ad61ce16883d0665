/*
 * Holds a laser on its muzzle and reports the pawns its sweep finds. Init copies the parameters
 * and notes the start time; OnFrame takes over the muzzle's pose and, when the interval is over,
 * calls SweepForHits, which reads that pose back from the component's own transform. Dispose
 * clears just the muzzle, and OnFrame then returns at once.
 */
#include "src/battle/bullets/LaserScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "src/battle/BattleData.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchInit{"LaserScript", "Init"};
eng::bind::PatchSlot kPatchDispose{"LaserScript", "Dispose"};
float Now() { return eng::Engine::Get().GetClock().Time(); }
}  // namespace

void LaserScript::Init(eng::SceneObject* muzzle, eng::SceneObject* laserFx, LaserParam& param) {
    if (kPatchInit.Run(this, muzzle, laserFx, param)) return;
    // Has to come before the copy, because the sweep uses param_.Radius directly, with no fallback
    // of its own.
    param.Radius = param.HitRadius();
    muzzle_ = muzzle;
    laserFx_ = laserFx;
    param_ = param;
    startTime_ = Now();
    lastHitTime_ = 0;
}

void LaserScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    muzzle_ = {};
}

void LaserScript::SweepForHits(float now) {
    // Borrowed from the pool and handed back at the end; an early return added in between would
    // have to recycle it too.
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const eng::Transform& transform = GetTransform();
    const int count = RaycastTool::CheckSphereHitAll(transform.Position(), transform.Forward(), param_.Radius,
                                                     param_.Length, *buffer, param_.TargetLayerMask);
    for (int i = 0; i < count; ++i) {
        const eng::PhysicsHit& hit = (*buffer)[std::size_t(i)];
        if (const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(hit.GetTransform())) {
            onHit.Invoke(pawn->PawnID, hit.point, hit.normal);
        }
    }
    // Contacts without a pawn count here as well, so touching just a wall starts the interval.
    // After an empty sweep the next frame tries again.
    if (count >= 1) lastHitTime_ = now;
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
}

void LaserScript::OnFrame() {
    if (!muzzle_) return;
    const float now = Now();
    if (std::max(0.0f, now - startTime_) > param_.Time) {
        onMoveEnd.Invoke();
        return;
    }
    const eng::Transform& muzzle = muzzle_->GetTransform();
    // Must precede the sweep, or it would run along the pose of the frame before.
    GetTransform().SetPositionAndRotation(muzzle.Position(), muzzle.Rotation());
    if (laserFx_) laserFx_->GetTransform().SetLocalScale(eng::Vector3::One());
    if (now - lastHitTime_ > BattleData::LaserHitInterval) SweepForHits(now);
}

}  // namespace thimbra
