/*
 * Ties a pawn's feedback, dissolve and skill objects to its life and its frames. Init resolves the
 * attach points and builds these objects, the Show and dissolve calls start them, and OnFrame
 * advances whichever exist and raises the skill events. Dispose drops the feedback, after which
 * the null checks turn later feedback calls into no-ops. Most public operations first offer
 * themselves to a patch slot, and a patch that handles the call replaces the whole body, including
 * its events.
 */
#include "src/battle/pawns/PawnScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/battle/pawns/PawnDissolve.h"
#include "src/battle/pawns/PawnHitFlash.h"
#include "src/battle/pawns/PawnHitScale.h"
#include "src/battle/pawns/PawnSkill.h"
#include "src/battle/pawns/PawnTool.h"
#include "src/battle/pawns/PawnWaitDeadFlash.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchInit{"PawnScript", "Init"};
eng::bind::PatchSlot kPatchShowHitFlash{"PawnScript", "ShowHitFlash"};
eng::bind::PatchSlot kPatchShowHitFlashAndScale{"PawnScript", "ShowHitFlashAndScale"};
eng::bind::PatchSlot kPatchShowWaitDeadFlash{"PawnScript", "ShowWaitDeadFlash"};
eng::bind::PatchSlot kPatchDispose{"PawnScript", "Dispose"};
eng::bind::PatchSlot kPatchGetMuzzle{"PawnScript", "GetMuzzle"};
eng::bind::PatchSlot kPatchGetAttackPosition{"PawnScript", "GetAttackPosition"};
eng::bind::PatchSlot kPatchGetPosition{"PawnScript", "GetPosition"};
eng::bind::PatchSlot kPatchGetAttackDirection{"PawnScript", "GetAttackDirection"};
eng::bind::PatchSlot kPatchAnimHit{"PawnScript", "AnimHit"};
eng::bind::PatchSlot kPatchAnimOperate{"PawnScript", "AnimOperate"};
eng::bind::PatchSlot kPatchAnimMoveStart{"PawnScript", "AnimMoveStart"};
eng::bind::PatchSlot kPatchAnimRoar{"PawnScript", "AnimRoar"};
eng::bind::PatchSlot kPatchDeadDissolve{"PawnScript", "DeadDissolve"};
eng::bind::PatchSlot kPatchResetDeadDissolve{"PawnScript", "ResetDeadDissolve"};
eng::bind::PatchSlot kPatchAppearDissolve{"PawnScript", "AppearDissolve"};
eng::bind::PatchSlot kPatchHideShadow{"PawnScript", "HideShadow"};
eng::bind::PatchSlot kPatchCheckRoundHit{"PawnScript", "CheckRoundHit"};
eng::bind::PatchSlot kPatchUseWeapon{"PawnScript", "UseWeapon"};

// The overlap buffer of CheckRoundHit; it grows when a query fills it, so no collider is lost.
std::vector<eng::Collider*>& OverlapBuffer() {
    // One buffer serves every pawn and keeps its grown size, so its contents hold only until the
    // next query.
    static std::vector<eng::Collider*> buffer(64);
    return buffer;
}

void SetActiveIfPresent(const eng::Ref<eng::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

PawnScript::PawnScript() = default;
// Defined here, where the included headers make the types behind the unique_ptr members complete,
// as their deletion requires.
PawnScript::~PawnScript() = default;

void PawnScript::Init(float radius) {
    if (kPatchInit.Run(this, radius)) return;
    // Comes first because Shadow may still be only a path, and the last step needs the object.
    ResolveAttachPaths();
    radius_ = radius;
    hitFlash_ = std::make_unique<PawnHitFlash>(Owner());
    dissolve_ = std::make_unique<PawnDissolve>(Owner());
    // Takes the pawn's present local scale as the base of later pulses, so a template's scale must
    // be set before Init.
    hitScale_ = std::make_unique<PawnHitScale>(GetTransform());
    skill_ = std::make_unique<PawnSkill>(*this);
    SetActiveIfPresent(Shadow, true);
}

void PawnScript::ShowHitFlash() {
    if (kPatchShowHitFlash.Run(this)) return;
    if (hitFlash_) hitFlash_->Show();
}

void PawnScript::ShowHitFlashAndScale() {
    if (kPatchShowHitFlashAndScale.Run(this)) return;
    if (hitFlash_) hitFlash_->Show();
    if (hitScale_) hitScale_->Show();
}

void PawnScript::ShowWaitDeadFlash() {
    if (kPatchShowWaitDeadFlash.Run(this)) return;
    // Made once: further calls neither restart nor replace it. It works on hitFlash_, so without
    // Init, or after Dispose, nothing starts.
    if (!waitDeadFlash_ && hitFlash_) waitDeadFlash_ = std::make_unique<PawnWaitDeadFlash>(*hitFlash_);
}

void PawnScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    // Goes first because it was built on hitFlash_, which is destroyed further down.
    waitDeadFlash_.reset();
    // Cancels a death dissolve still in its one-second wait.
    StopRoutine(kDeadDissolveRoutine);
    dissolve_.reset();
    // Puts the rim out while the flash object still exists, so the pawn does not stay lit
    // afterwards.
    if (hitFlash_) hitFlash_->SetRimLight(eng::Color::White(), 0);
    hitFlash_.reset();
    hitScale_.reset();
}

eng::SceneObject* PawnScript::GetMuzzle(int index) {
    if (auto patched = kPatchGetMuzzle.Run<eng::SceneObject*>(this, index)) return *patched;
    if (index < 0 || index >= kMuzzleCount) return nullptr;
    return Muzzles[std::size_t(index)].Get();
}

eng::Vector3 PawnScript::GetAttackPosition(int index) {
    if (auto patched = kPatchGetAttackPosition.Run<eng::Vector3>(this, index)) return *patched;
    // Goes through GetMuzzle, so its range check and its patch apply here too.
    const eng::SceneObject* muzzle = GetMuzzle(index);
    return muzzle ? muzzle->GetTransform().Position() : GetTransform().Position();
}

eng::Vector3 PawnScript::GetPosition() {
    if (auto patched = kPatchGetPosition.Run<eng::Vector3>(this)) return *patched;
    return GetTransform().Position();
}

eng::Vector3 PawnScript::GetAttackDirection() {
    if (auto patched = kPatchGetAttackDirection.Run<eng::Vector3>(this)) return *patched;
    eng::Vector3 forward = GetTransform().Forward();
    // A forward axis pitched by 60 degrees is left with length 0.5, so callers that need a unit
    // vector must normalise it.
    forward.y = 0;
    return forward;
}

void PawnScript::AnimHit(const std::string& muzzleName) {
    if (kPatchAnimHit.Run(this, muzzleName)) return;
    onAnimHit.Invoke(muzzleName);
}

void PawnScript::AnimOperate() {
    if (kPatchAnimOperate.Run(this)) return;
    onAnimOperate.Invoke();
}

void PawnScript::AnimMoveStart() {
    if (kPatchAnimMoveStart.Run(this)) return;
    onAnimMoveStart.Invoke();
}

void PawnScript::AnimRoar(int frame) {
    if (kPatchAnimRoar.Run(this, frame)) return;
    onAnimRoar.Invoke(frame);
}

void PawnScript::DeadDissolve() {
    if (kPatchDeadDissolve.Run(this)) return;
    // The shadow goes at once, while the body waits a second before it starts to dissolve.
    HideShadow();
    StartRoutine(kDeadDissolveRoutine, CoDeadDissolve());
}

eng::Routine PawnScript::CoDeadDissolve() {
    co_await eng::Seconds{1};
    // Checked after the wait, not before, since dissolve_ may have changed in that second.
    if (dissolve_) dissolve_->StartDead();
}

void PawnScript::ResetDeadDissolve() {
    if (kPatchResetDeadDissolve.Run(this)) return;
    // Without this, a start still waiting would dissolve the pawn again after the reset. The
    // shadow is not shown again here; Init does that.
    StopRoutine(kDeadDissolveRoutine);
    if (dissolve_) dissolve_->Reset();
}

void PawnScript::AppearDissolve(float time) {
    if (kPatchAppearDissolve.Run(this, time)) return;
    if (dissolve_) dissolve_->StartAppear(time);
}

void PawnScript::HideShadow() {
    if (kPatchHideShadow.Run(this)) return;
    SetActiveIfPresent(Shadow, false);
}

std::vector<int> PawnScript::CheckRoundHit(float radius, int targetLayerMask) {
    if (auto patched = kPatchCheckRoundHit.Run<std::vector<int>>(this, radius, targetLayerMask)) return *patched;
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(eng::Engine::Get());
    std::vector<eng::Collider*>& buffer = OverlapBuffer();
    int count = 0;
    // A full buffer cannot tell an exact fit from a cut-off result, so it is doubled and the query
    // repeated: 64 hits in 64 slots lead to a second query with 128.
    while ((count = physics.OverlapSphere(GetTransform().Position(), radius, buffer, targetLayerMask)) ==
           int(buffer.size())) {
        buffer.resize(buffer.size() * 2);
    }
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(&buffer[std::size_t(i)]->GetTransform());
        // Compared by id, not by object, so another pawn carrying the same PawnID is left out too.
        // Colliders that belong to no pawn are skipped.
        if (pawn && pawn->PawnID != PawnID) ids.push_back(pawn->PawnID);
    }
    return ids;
}

void PawnScript::UseWeapon(int index) {
    if (kPatchUseWeapon.Run(this, index)) return;
    // Every entry is set on each call, so switching needs no record of the weapon shown before; -1
    // hides them all.
    for (std::size_t i = 0; i < Weapon.size(); ++i) SetActiveIfPresent(Weapon[i], int(i) == index);
}

void PawnScript::SetAttachPath(const std::string& field, const std::string& path) {
    // Only queued here; ResolveAttachPaths applies the entries in order, so the last path given
    // for a field wins.
    attachPaths_.emplace_back(field, path);
}

void PawnScript::SetWeaponPaths(const std::vector<std::string>& paths) { weaponPaths_ = paths; }

// Uses up the queued paths, so the call from OnStart after an earlier Init finds nothing left and
// does not overwrite references set since.
void PawnScript::ResolveAttachPaths() {
    const auto find = [this](const std::string& path) -> eng::Ref<eng::SceneObject> {
        eng::Transform* found = GetTransform().Find(path);
        // A path that leads nowhere gives an empty reference, which still replaces the field's
        // earlier value.
        return found ? eng::Ref<eng::SceneObject>(&found->Owner()) : eng::Ref<eng::SceneObject>();
    };
    for (const auto& [field, path] : attachPaths_) {
        eng::Ref<eng::SceneObject> object = find(path);
        if (field == "Shadow") {
            Shadow = object;
        } else if (field == "FixedRotation") {
            FixedRotation = object;
        } else if (field == "BossRoarMuzzle") {
            BossRoarMuzzle = object;
        } else if (field == "Muzzle") {
            Muzzles[0] = object;
        } else if (field.size() == 7 && field.starts_with("Muzzle") && field[6] >= '1' && field[6] <= '9') {
            // "Muzzle3" has seven characters and fills slot 3; "Muzzle0" and "Muzzle10" match no
            // branch and are ignored.
            Muzzles[std::size_t(field[6] - '0')] = object;
        }
    }
    attachPaths_.clear();
    // Without queued paths the present Weapon list stays as it is.
    if (!weaponPaths_.empty()) {
        Weapon.clear();
        // A weapon that is not found keeps its place as an empty reference, so the indices
        // UseWeapon takes still match the order of the paths.
        for (const std::string& path : weaponPaths_) Weapon.push_back(find(path));
        weaponPaths_.clear();
    }
}

void PawnScript::OnStart() { ResolveAttachPaths(); }

void PawnScript::OnFrame() {
    const float dt = eng::Engine::Get().GetClock().DeltaTime();
    if (dissolve_) dissolve_->Advance(dt);
    if (skill_) {
        // The result is a local copy and both motions have already stepped, so a listener may
        // start or stop a motion without changing what is reported this frame.
        const PawnSkill::StepResult skill = skill_->Advance(dt);
        if (skill.chargeEnd) onSkillChargeOver.Invoke(*skill.chargeEnd);
        if (skill.moveOver) onSkillMoveOver.Invoke();
    }
    // Tested after the events, so a listener that calls Dispose or ShowWaitDeadFlash takes effect
    // in this same frame.
    if (waitDeadFlash_) {
        waitDeadFlash_->Advance();
        // While this flash exists, the hit flash, the scale pulse and the fixed rotation all stand
        // still.
        return;
    }
    if (hitFlash_) hitFlash_->Advance();
    if (hitScale_) hitScale_->Advance();
    // Written anew each frame, so the object does not turn with the pawn.
    if (FixedRotation) FixedRotation->GetTransform().SetRotation(eng::Quaternion::Identity());
}

}  // namespace thimbra
