/*
 * Drives the pet with at most one movement strategy at a time. MoveNav or MoveToDir stores it in
 * move_ with a stop time, Update steps it each frame, and the strategy calls back into
 * PetCapsuleMove to shift the transform. Aiming in Update happens only while no move is held. Init
 * must run first, since it finds the collider and agent and builds the animation that the rest
 * relies on. A method with a patch slot lets a script replace its whole body; EndMove and ApplyAim
 * have none.
 */
#include "src/battle/pawns/PetScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/pawns/NavMoveSetup.h"
#include "src/battle/pawns/PawnMotion.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"
#include "src/battle/pawns/PetAnim.h"
#include "src/battle/pawns/PetMoveNavigation.h"
#include "src/battle/pawns/PetMoveToDir.h"
#include "src/battle/pawns/PuppetTool.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
PatchSlot kPatchInit{"PetScript", "Init"};
PatchSlot kPatchDispose{"PetScript", "Dispose"};
PatchSlot kPatchEnableCollide{"PetScript", "EnableCollide"};
PatchSlot kPatchAppear{"PetScript", "Appear"};
PatchSlot kPatchDisappear{"PetScript", "Disappear"};
PatchSlot kPatchStop{"PetScript", "Stop"};
PatchSlot kPatchMoveNav{"PetScript", "MoveNav"};
PatchSlot kPatchMoveToDir{"PetScript", "MoveToDir"};
PatchSlot kPatchStartAim{"PetScript", "StartAim"};
PatchSlot kPatchStopAim{"PetScript", "StopAim"};
PatchSlot kPatchPauseAim{"PetScript", "PauseAim"};
PatchSlot kPatchAimRatio{"PetScript", "AimRatio"};
PatchSlot kPatchTryAim{"PetScript", "TryAim"};
PatchSlot kPatchRotate{"PetScript", "Rotate"};
// Both PetCapsuleMove overloads share this slot, and the patch gets the same two arguments from
// either.
PatchSlot kPatchPetCapsuleMove{"PetScript", "PetCapsuleMove"};
PatchSlot kPatchMeleeAttack{"PetScript", "MeleeAttack"};
PatchSlot kPatchSetPuppetMaterial{"PetScript", "SetPuppetMaterial"};
PatchSlot kPatchUpdate{"PetScript", "Update"};

constexpr float kMeleeBackOffset = 1;
constexpr int kMonsterMask = 1 << Layer::Monster;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares PetAnim and
// IPetMove, and unique_ptr needs the full types to delete them.
PetScript::PetScript() = default;
PetScript::~PetScript() = default;

eng::NavAgent* PetScript::NavAgent() const { return navAgent_.Get(); }

// Also resets the aim, so a second call drops the old target and ratio. blockMask is only stored
// for BlockMask(); the moves work with masks of their own.
void PetScript::Init(int blockMask) {
    if (kPatchInit.Run(this, blockMask)) return;
    anim_ = std::make_unique<PetAnim>(Owner());
    body_ = Owner().GetComponent<eng::CapsuleCollider>();
    if (body_) {
        body_->SetTrigger(true);
        // The radius is kept in world units: 0.5 at a z scale of 2 gives 1. It is not refreshed
        // when the scale changes later.
        radius_ = body_->Radius() * GetTransform().LossyScale().z;
    }
    navAgent_ = Owner().GetComponent<eng::NavAgent>();
    if (navAgent_) NavMoveSetup::Prepare(*navAgent_);
    aimTarget_ = nullptr;
    aimRatio_ = 1;
    blockMask_ = blockMask;
    EnableCollide(true);
}

void PetScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    move_.reset();
}

void PetScript::EnableCollide(bool enable) {
    if (kPatchEnableCollide.Run(this, enable)) return;
    if (body_) body_->SetEnabled(enable);
}

void PetScript::Appear(const eng::Vector3& position) {
    if (kPatchAppear.Run(this, position)) return;
    // Must come before the agent is enabled below, because stopping a navigation move switches the
    // agent off. It also keeps an old move from dragging the pet away from its new position.
    Stop();
    GetTransform().SetPosition(position);
    Owner().SetActive(true);
    if (navAgent_) navAgent_->SetEnabled(true);
}

void PetScript::Disappear() {
    if (kPatchDisappear.Run(this)) return;
    Stop();
    if (navAgent_) navAgent_->SetEnabled(false);
    Owner().SetActive(false);
}

// Ends the move early without raising onMoveEnd; that event comes only from Update.
void PetScript::Stop() {
    if (kPatchStop.Run(this)) return;
    EndMove();
    if (anim_) anim_->Walk(false);
}

void PetScript::EndMove() {
    if (move_) move_->Stop();
    move_.reset();
}

void PetScript::MoveNav(float time, float speed, eng::SceneObject* target, float stopDistance) {
    if (kPatchMoveNav.Run(this, time, speed, target, stopDistance)) return;
    // Without a target or an agent the call is ignored, and a move already running goes on.
    if (!target || !navAgent_) return;
    if (anim_) anim_->Walk(true);
    // The new move starts the agent while it is being built, before the old one is destroyed. The
    // old move's Stop is not called.
    move_ = std::make_unique<PetMoveNavigation>(*this, target->GetTransform(), speed, stopDistance, *navAgent_);
    // At clock time 10 a time of 3 gives 13: Update steps the move while the clock is below 13 and
    // ends it on the first frame at or past it. A time of 0 ends it without a step.
    stopTime_ = eng::Engine::Get().GetClock().Time() + time;
}

void PetScript::MoveToDir(float time, const eng::Vector3& direction, float speed, int collideMask) {
    if (kPatchMoveToDir.Run(this, time, direction, speed, collideMask)) return;
    if (anim_) anim_->Walk(true);
    move_ = std::make_unique<PetMoveToDir>(*this, direction, speed, collideMask);
    stopTime_ = eng::Engine::Get().GetClock().Time() + time;
}

void PetScript::StartAim(eng::SceneObject* target) {
    if (kPatchStartAim.Run(this, target)) return;
    // A null target leaves the current one in place; StopAim is the way to clear it.
    if (target) aimTarget_ = &target->GetTransform();
}

void PetScript::StopAim() {
    if (kPatchStopAim.Run(this)) return;
    aimTarget_ = nullptr;
}

void PetScript::PauseAim(bool paused) {
    if (kPatchPauseAim.Run(this, paused)) return;
    // Resuming sets full strength, not the earlier value: a ratio of 0.5 is 1 after a pause and
    // resume.
    aimRatio_ = paused ? 0 : 1;
}

void PetScript::AimRatio(float ratio) {
    if (kPatchAimRatio.Run(this, ratio)) return;
    aimRatio_ = ratio;
}

void PetScript::TryAim() {
    if (kPatchTryAim.Run(this)) return;
    ApplyAim();
}

void PetScript::ApplyAim() {
    // A ratio of 0 or less suspends aiming but keeps the target, so a later ratio picks it up
    // again.
    if (!aimTarget_ || aimRatio_ <= 0) return;
    PawnMotion::AimStep(GetTransform(), aimTarget_->Position(), aimRatio_ * AimRotateSpeed);
}

void PetScript::Rotate(const eng::Vector3& direction, float time) {
    if (kPatchRotate.Run(this, direction, time)) return;
    eng::Transform& transform = GetTransform();
    // TurnTowards takes a point, so the direction is added to the position: from (2, 0, 3),
    // direction (1, 0, 0) means facing (3, 0, 3).
    PawnMotion::TurnTowards(transform, turn_, transform.Position() + direction, time, eng::Ease::Linear);
}

bool PetScript::PetCapsuleMove(const eng::Vector3& motion, int layerMask) {
    if (auto patched = kPatchPetCapsuleMove.Run<bool>(this, motion, layerMask)) return *patched;
    return PawnMotion::CapsuleMove(GetTransform(), body_.Get(), radius_, motion, layerMask, nullptr);
}

bool PetScript::PetCapsuleMove(const eng::Vector3& motion, int layerMask, eng::PhysicsHit& hit) {
    if (auto patched = kPatchPetCapsuleMove.Run<bool>(this, motion, layerMask)) return *patched;
    // Cleared first, so that nothing from the caller's earlier cast remains in it.
    hit = eng::PhysicsHit();
    return PawnMotion::CapsuleMove(GetTransform(), body_.Get(), radius_, motion, layerMask, &hit);
}

MeleeHitInfoList PetScript::MeleeAttack(float distance) {
    if (auto patched = kPatchMeleeAttack.Run<MeleeHitInfoList>(this, distance)) return *patched;
    MeleeHitInfoList hits;
    if (!body_) return hits;
    const eng::Vector3 forward = GetTransform().Forward();
    eng::PhysicsHit hit;
    // The cast starts one unit behind so that a monster pressed against the pet still lies ahead
    // of it, and its length makes up for that unit. With radius_ 0.5 and distance 2 it runs 3.5,
    // ending 2.5 in front of the pet.
    if (!RaycastTool::CapsuleCastHit(*body_, -forward * kMeleeBackOffset, forward, hit,
                                     radius_ + distance + kMeleeBackOffset, kMonsterMask)) {
        return hits;
    }
    // A struck collider with no pawn gives an empty list, the same as a miss.
    if (const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(hit.GetTransform())) {
        hits.push_back(std::make_shared<MeleeHitInfo>(MeleeHitInfo{pawn->PawnID, hit.point, hit.normal}));
    }
    return hits;
}

void PetScript::SetPuppetMaterial() {
    if (kPatchSetPuppetMaterial.Run(this)) return;
    PuppetTool::SetPuppetMaterial(&Owner());
}

void PetScript::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (!move_) {
        ApplyAim();
        return;
    }
    if (eng::Engine::Get().GetClock().Time() < stopTime_) {
        const MoveResult result = move_->Update(eng::Engine::Get().GetClock().DeltaTime());
        // Only a failure ends the move here. An arrival keeps it, so onMoveEnd can come again on
        // later frames until someone stops the move or its time runs out.
        if (result == MoveResult::Failed) {
            EndMove();
            if (anim_) anim_->Walk(false);
        }
        // Raised after move_->Update has returned, so a handler may stop or replace the move
        // without destroying an object that is still running.
        if (result == MoveResult::Arrived || result == MoveResult::Failed) onMoveEnd.Invoke();
        return;
    }
    // The move is cleared before the event, so that a new move started by a handler is not wiped
    // out afterwards.
    EndMove();
    if (anim_) anim_->Walk(false);
    onMoveEnd.Invoke();
}

}  // namespace thimbra
