/*
 * Aims a book at a target by blending its rotation each frame, with the direction measured from
 * the muzzle. Parts that were not resolved fall back to the component's own transform.
 */
#include "src/battle/room/FxMagicBookScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"

namespace thimbra {

void FxMagicBookScript::OnCreate() {
    paths_.Resolve(GetTransform(), [this](const std::string& field, eng::SceneObject* part) {
        if (field == "animator") animator = part ? part->GetComponent<eng::Animator>() : nullptr;
        if (field == "muzzle") muzzle = part;
    });
}

eng::Transform& FxMagicBookScript::Book() const {
    eng::Animator* book = animator.Get();
    return book ? book->GetTransform() : GetTransform();
}

void FxMagicBookScript::Show(bool show) {
    show_ = show;
    if (eng::Animator* book = animator.Get()) book->SetBool("Show", show);
    // Hiding forgets the target, so it has to be set again after the next Show(true). A target set
    // while hidden is kept and followed once shown.
    if (!show) aimTarget_ = nullptr;
}

void FxMagicBookScript::SetAimTarget(eng::SceneObject* target) { aimTarget_ = target; }

void FxMagicBookScript::RotateLookAt(const eng::Vector3& targetPosition) { Book().LookAt(targetPosition); }

eng::Vector3 FxMagicBookScript::GetAttackPosition() const {
    const eng::SceneObject* point = muzzle.Get();
    return point ? point->GetTransform().Position() : GetTransform().Position();
}

void FxMagicBookScript::OnFrame() {
    const eng::SceneObject* target = aimTarget_.Get();
    if (!show_ || !target) return;
    eng::Transform& book = Book();
    const eng::Vector3 look = target->GetTransform().Position() - GetAttackPosition();
    // A target exactly at the muzzle gives no direction to look in, so the rotation stays.
    if (look.LengthSquared() <= 0) return;
    // From 90 degrees off, the first frame turns 27 and leaves 63, the next turns 18.9.
    book.SetRotation(eng::Slerp(book.Rotation(), eng::Quaternion::LookRotation(look), kTurnFactor));
}

}  // namespace thimbra
