#include "src/battle/bullets/BulletScript.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TrailRenderer.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/bullets/BulletBezierFly.h"
#include "src/battle/bullets/BulletCrookFly.h"
#include "src/battle/bullets/BulletDropFly.h"
#include "src/battle/bullets/BulletFlamerFly.h"
#include "src/battle/bullets/BulletFxChainFly.h"
#include "src/battle/bullets/BulletHitSlowFly.h"
#include "src/battle/bullets/BulletLaserFly.h"
#include "src/battle/bullets/BulletParabolicFly.h"
#include "src/battle/bullets/BulletReturnFly.h"
#include "src/battle/bullets/BulletRoundFly.h"
#include "src/battle/bullets/BulletSineFly.h"
#include "src/battle/bullets/BulletStraightFly.h"
#include "src/battle/bullets/BulletTrackFly.h"
#include "src/battle/bullets/BulletTrackThornFly.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchInit{"BulletScript", "Init"};
eng::bind::PatchSlot kPatchDispose{"BulletScript", "Dispose"};
eng::bind::PatchSlot kPatchStop{"BulletScript", "Stop"};
eng::bind::PatchSlot kPatchPass{"BulletScript", "Pass"};
eng::bind::PatchSlot kPatchReturn{"BulletScript", "Return"};
eng::bind::PatchSlot kPatchSetPass{"BulletScript", "SetPass"};
eng::bind::PatchSlot kPatchBonusPass{"BulletScript", "BonusPass"};
eng::bind::PatchSlot kPatchSetTrackTarget{"BulletScript", "SetTrackTarget"};
eng::bind::PatchSlot kPatchGetHitOrigin{"BulletScript", "GetHitOrigin"};
eng::bind::PatchSlot kPatchGetHitCheckDis{"BulletScript", "GetHitCheckDis"};
eng::bind::PatchSlot kPatchCheckHit{"BulletScript", "CheckHit"};
eng::bind::PatchSlot kPatchCheckHitAll{"BulletScript", "CheckHitAll"};
eng::bind::PatchSlot kPatchCheckHitWall{"BulletScript", "CheckHitWall"};
eng::bind::PatchSlot kPatchInvokeMoveEnd{"BulletScript", "InvokeMoveEnd"};
eng::bind::PatchSlot kPatchInvokeHit{"BulletScript", "InvokeHit"};
eng::bind::PatchSlot kPatchInvokeHitBullet{"BulletScript", "InvokeHitBullet"};
eng::bind::PatchSlot kPatchInvokePass{"BulletScript", "InvokePass"};
eng::bind::PatchSlot kPatchInvokeBounce{"BulletScript", "InvokeBounce"};

constexpr int kSceneMask = 1 << Layer::Scene;
constexpr int kWallMask = 1 << Layer::TileWall;
// How much farther back, and longer, the first check of a flight reaches, so that a bullet spawned inside
// the one who fired it still sees what stands right in front of it.
constexpr float kFirstCheckExtra = 1.5f;

eng::PhysicsWorld& Physics() { return eng::PhysicsWorld::Of(eng::Engine::Get()); }

std::shared_ptr<IBulletFly> MakeFly(BulletScript& bullet, const BulletScriptParam& param) {
    switch (param.FlyType) {
        case 1: return std::make_shared<BulletStraightFly>(bullet, param);
        case 2: return std::make_shared<BulletParabolicFly>(bullet, param);
        case 3: return std::make_shared<BulletDropFly>(bullet, param);
        case 4: return std::make_shared<BulletFxChainFly>(bullet, param);
        case 5: return std::make_shared<BulletLaserFly>(bullet, param);
        case 6: return std::make_shared<BulletFlamerFly>(bullet, param);
        case 7: return std::make_shared<BulletCrookFly>(bullet, param);
        case 8: return std::make_shared<BulletTrackFly>(bullet, param);
        case 9: return std::make_shared<BulletSineFly>(bullet, param);
        case 10: return std::make_shared<BulletRoundFly>(bullet, param);
        case 11: return std::make_shared<BulletTrackThornFly>(bullet, param);
        case 12: return std::make_shared<BulletBezierFly>(bullet, param);
        case 13: return std::make_shared<BulletHitSlowFly>(bullet, param);
        default: return nullptr;
    }
}

}  // namespace

BulletScript::BulletScript() = default;
BulletScript::~BulletScript() = default;

void BulletScript::Init(const BulletScriptParam& param) {
    if (kPatchInit.Run(this, param)) return;
    param_ = param;
    id_ = param.ID;
    radius_ = param.Radius > 0 ? param.Radius : BattleData::BulletRadius;
    bonusPassCount_ = 0;
    inPass_ = false;
    BulletScriptParam normalised = param;
    normalised.Direction = param.Direction.Normalized();
    GetTransform().LookAt(GetTransform().Position() + normalised.Direction);
    ClearTrails();
    fly_.reset();
    fly_ = MakeFly(*this, normalised);
}

void BulletScript::ClearTrails() {
    for (eng::TrailRenderer* trail : Owner().GetComponentsInChildren<eng::TrailRenderer>()) trail->Clear();
}

void BulletScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    fly_.reset();
    returnFly_.reset();
}

void BulletScript::Stop() {
    if (kPatchStop.Run(this)) return;
    fly_.reset();
    returnFly_.reset();
    trackTarget_ = {};
}

void BulletScript::Pass(const eng::Vector3& dir) {
    if (kPatchPass.Run(this, dir)) return;
    if (fly_) {
        // Held here: the flight may raise an event whose subscriber replaces it.
        const std::shared_ptr<IBulletFly> fly = fly_;
        fly->Pass(dir.Normalized());
    } else {
        InvokeMoveEnd(GetTransform().Position());
    }
}

void BulletScript::Return(eng::Transform* target) {
    if (kPatchReturn.Run(this, target)) return;
    Stop();
    returnFly_ = std::make_shared<BulletReturnFly>(*this, param_, target);
}

void BulletScript::SetPass() {
    if (kPatchSetPass.Run(this)) return;
    inPass_ = true;
}

void BulletScript::BonusPass() {
    if (kPatchBonusPass.Run(this)) return;
    ++bonusPassCount_;
}

void BulletScript::SetTrackTarget(eng::SceneObject* target) {
    if (kPatchSetTrackTarget.Run(this, target)) return;
    trackTarget_ = target;
}

eng::Vector3 BulletScript::GetHitOrigin(bool first, const eng::Vector3& dir) {
    if (auto patched = kPatchGetHitOrigin.Run<eng::Vector3>(this, first, dir)) return *patched;
    eng::Vector3 origin = GetTransform().Position() - dir * (2 * radius_);
    if (first) origin -= dir * kFirstCheckExtra;
    return origin;
}

float BulletScript::GetHitCheckDis(bool first, float moveDis) {
    if (auto patched = kPatchGetHitCheckDis.Run<float>(this, first, moveDis)) return *patched;
    return moveDis + 3 * radius_ + (first ? kFirstCheckExtra : 0.0f);
}

bool BulletScript::CheckHit(bool first, const eng::Vector3& dir, eng::PhysicsHit& hit, float moveDis, int layerMask) {
    if (auto patched = kPatchCheckHit.Run<bool>(this, first, dir, eng::bind::Out(hit), moveDis, layerMask)) return *patched;
    const int mask = first ? layerMask & ~kSceneMask : layerMask;
    return Physics().SphereCast(GetHitOrigin(first, dir), radius_, dir, GetHitCheckDis(first, moveDis), mask, &hit);
}

int BulletScript::CheckHitAll(bool first, const eng::Vector3& dir, float moveDis, std::span<eng::PhysicsHit> buffer,
                              int layerMask) {
    if (auto patched = kPatchCheckHitAll.Run<int>(this, first, dir, moveDis, buffer, layerMask)) return *patched;
    return RaycastTool::CheckSphereHitAll(GetHitOrigin(first, dir), dir, radius_, GetHitCheckDis(first, moveDis),
                                          buffer, layerMask);
}

bool BulletScript::CheckHitWall(bool first, const eng::Vector3& dir, eng::PhysicsHit& hit, float moveDis) {
    if (auto patched = kPatchCheckHitWall.Run<bool>(this, first, dir, eng::bind::Out(hit), moveDis)) return *patched;
    return Physics().Raycast(GetHitOrigin(first, dir), dir, GetHitCheckDis(first, moveDis), kWallMask, &hit);
}

void BulletScript::InvokeMoveEnd(const eng::Vector3& position) {
    if (kPatchInvokeMoveEnd.Run(this, position)) return;
    onMoveEnd.Invoke(position);
}

void BulletScript::InvokeHit(PawnScript* pawn, const eng::Vector3& position, const eng::Vector3& hitNormal,
                             int pierceCount, int bounceCount, bool ignoreRepeat) {
    if (kPatchInvokeHit.Run(this, pawn, position, hitNormal, pierceCount, bounceCount, ignoreRepeat)) return;
    if (ignoreRepeat) {
        if (pawn && pawn->PawnID == param_.LastHitPawnID) return;
        param_.LastHitPawnID = pawn ? pawn->PawnID : 0;
    }
    BulletHitInfo info;
    info.PawnID = pawn ? pawn->PawnID : 0;
    const bool zeroPoint = position.Length() < std::numeric_limits<float>::denorm_min();
    info.Position = pawn && zeroPoint ? pawn->GetPosition() + eng::Vector3::Up() : position;
    info.Normal = hitNormal;
    info.PierceCount = pierceCount;
    info.BounceCount = bounceCount;
    onHit.Invoke(info);
}

void BulletScript::InvokeHitBullet(BulletScript* bullet, const eng::Vector3& position, const eng::Vector3& normal) {
    if (kPatchInvokeHitBullet.Run(this, bullet, position, normal)) return;
    if (!bullet || bullet->ID() == lastHitBulletId_) return;
    lastHitBulletId_ = bullet->ID();
    onHitBullet.Invoke(lastHitBulletId_, position, normal);
}

void BulletScript::InvokePass(const eng::Vector3& origin, int pawnID) {
    if (kPatchInvokePass.Run(this, origin, pawnID)) return;
    inPass_ = false;
    onPass.Invoke(origin, pawnID);
}

void BulletScript::InvokeBounce(const eng::Vector3& origin, const eng::Vector3& dir, int bounceCount) {
    if (kPatchInvokeBounce.Run(this, origin, dir, bounceCount)) return;
    onBounce.Invoke(origin, dir, bounceCount);
}

void BulletScript::OnFrame() {
    // Held for the step: a subscriber may replace or drop the flight while it runs.
    if (const std::shared_ptr<IBulletFly> fly = fly_) {
        fly->Update();
    } else if (const std::shared_ptr<BulletReturnFly> returnFly = returnFly_) {
        returnFly->Update();
    }
}

}  // namespace thimbra
