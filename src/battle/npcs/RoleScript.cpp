/*
 * Drives a role model's taps, jump and weapon display. StartJump only triggers the clip; the
 * movement itself comes from AnimJump when the clip's key frame calls it.
 */
#include "src/battle/npcs/RoleScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace thimbra {

void RoleScript::OnCreate() {
    for (const std::string& path : weaponPaths_) {
        eng::Transform* weapon = GetTransform().Find(path);
        // A path that finds nothing still takes a slot, so weapon indices keep matching the path
        // list.
        Weapon.emplace_back(weapon ? &weapon->Owner() : nullptr);
    }
    onTap.AddListener([this](const eng::Touch&) { OnMouseClickEvent.Invoke(); });
}

void RoleScript::OnStart() { animator_ = GetComponent<eng::Animator>(); }

void RoleScript::StartJump() {
    if (eng::Animator* animator = animator_.Get()) animator->SetTrigger("Jump");
}

void RoleScript::AnimJump() {
    eng::Transform& transform = GetTransform();
    // Rises to y = 22 in 0.4 seconds, then drops to y = -4 in 0.5. MoveY leaves x at the peak's
    // -1.2.
    eng::Tweens::MakeSequence()
        .Append(eng::Tweens::Move(transform, kJumpPeak, kJumpUpTime, eng::Ease::OutCubic))
        .Append(eng::Tweens::MoveY(transform, kFallHeight, kFallTime, eng::Ease::InQuad))
        .SetTarget(Owner());
}

void RoleScript::UseWeapon(int index) {
    for (std::size_t i = 0; i < Weapon.size(); ++i) {
        // An index outside the list, such as -1, hides all the weapons.
        if (eng::SceneObject* weapon = Weapon[i].Get()) weapon->SetActive(int(i) == index);
    }
}

eng::Animator* RoleScript::Anim() const { return animator_.Get(); }

}  // namespace thimbra
