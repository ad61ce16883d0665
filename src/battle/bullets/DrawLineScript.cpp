/*
 * Draws a line from the muzzle to an end point worked out from the clock. Init copies the
 * parameters and fixes start time and speed; OnFrame then places the object and its effects and,
 * when the hit interval is over, sweeps that same line. Dispose clears just the muzzle, which is
 * enough to make OnFrame do nothing until the next Init.
 */
#include "src/battle/bullets/DrawLineScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/battle/BattleData.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchInit{"DrawLineScript", "Init"};
eng::bind::PatchSlot kPatchDispose{"DrawLineScript", "Dispose"};
float Now() { return eng::Engine::Get().GetClock().Time(); }
}  // namespace

void DrawLineScript::Init(eng::SceneObject* muzzle, eng::SceneObject* lineFx, eng::SceneObject* pointFx,
                          eng::SceneObject* tailFx, const DrawLineParam& param) {
    if (kPatchInit.Run(this, muzzle, lineFx, pointFx, tailFx, param)) return;
    muzzle_ = muzzle;
    lineFx_ = lineFx;
    pointFx_ = pointFx;
    tailFx_ = tailFx;
    param_ = param;
    // Lies in the future during the wait. RunTime clamps the negative time to 0, so the line is
    // already drawn and swept, with its end resting at Origin.
    startTime_ = Now() + param.WaitTime;
    drawSpeed_ = param.DrawSpeed();
    lastHitTime_ = 0;
}

void DrawLineScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    muzzle_ = {};
}

float DrawLineScript::RunTime() const { return std::max(0.0f, Now() - startTime_); }

// With a Dir of length 2 and speed 3, the end is 6 units from Origin after 1 s.
eng::Vector3 DrawLineScript::EndPoint() const { return param_.Origin + param_.Dir * (RunTime() * drawSpeed_); }

void DrawLineScript::CheckForHit(const eng::Vector3& from, const eng::Vector3& line, float now) {
    eng::PhysicsHit hit;
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(eng::Engine::Get());
    if (!physics.SphereCast(from, kHitRadius, line, line.Length(), param_.TargetLayerMask, &hit)) return;
    // Set for a contact without a pawn too, while a sweep that finds nothing leaves it, so the
    // next frame sweeps again. It is stored before onHit, so a subscriber that calls Init keeps
    // the value Init sets.
    lastHitTime_ = now;
    Logger::Log("DrawLine hit ");
    if (const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(hit.GetTransform())) onHit.Invoke(pawn->PawnID);
}

void DrawLineScript::OnFrame() {
    if (!muzzle_) return;
    // Returns before anything is placed, so the line stays as the last frame drew it.
    if (RunTime() > param_.DrawTime) {
        onMoveEnd.Invoke();
        return;
    }
    const eng::Vector3 from = muzzle_->GetTransform().Position();
    const eng::Vector3 end = EndPoint();
    const eng::Vector3 line = end - from;
    GetTransform().SetPosition(from);
    GetTransform().LookAt(end);
    if (lineFx_) lineFx_->GetTransform().SetLocalScale({1, 1, line.Length()});
    if (pointFx_) pointFx_->GetTransform().SetPosition(end);
    if (tailFx_) {
        tailFx_->GetTransform().SetPosition(end);
        // Looks along Dir, the way the end runs, not along the line.
        tailFx_->GetTransform().LookAt(end + param_.Dir);
    }
    const float now = Now();
    if (now - lastHitTime_ > BattleData::DrawLineHitInterval) CheckForHit(from, line, now);
}

}  // namespace thimbra
