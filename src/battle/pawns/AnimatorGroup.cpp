/*
 * Fans each animator call out to a list of state machines gathered in the constructor. The setters
 * all go through ForEach, which holds the one check for destroyed machines. Animators added to the
 * object later are not picked up.
 */
#include "src/battle/pawns/AnimatorGroup.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace thimbra {

AnimatorGroup::AnimatorGroup(eng::SceneObject& object) {
    for (eng::Animator* animator : object.GetComponentsInChildren<eng::Animator>(true)) {
        animators_.emplace_back(animator);
    }
}

// Defined here and not in the header because it is private and its callers are all in this source
// file.
template <class F>
void AnimatorGroup::ForEach(F&& apply) {
    for (const eng::Ref<eng::Animator>& animator : animators_) {
        // A destroyed machine keeps its slot, so Count still includes it and At returns null for
        // it.
        if (animator) apply(*animator);
    }
}

void AnimatorGroup::SetFloat(std::string_view name, float value) {
    ForEach([&](eng::Animator& animator) { animator.SetFloat(name, value); });
}

void AnimatorGroup::SetInteger(std::string_view name, int value) {
    ForEach([&](eng::Animator& animator) { animator.SetInteger(name, value); });
}

void AnimatorGroup::SetBool(std::string_view name, bool value) {
    ForEach([&](eng::Animator& animator) { animator.SetBool(name, value); });
}

void AnimatorGroup::SetTrigger(std::string_view name) {
    ForEach([&](eng::Animator& animator) { animator.SetTrigger(name); });
}

void AnimatorGroup::SetSpeed(float speed) {
    ForEach([&](eng::Animator& animator) { animator.SetSpeed(speed); });
}

void AnimatorGroup::SetEnabled(bool enabled) {
    ForEach([&](eng::Animator& animator) { animator.SetEnabled(enabled); });
}

}  // namespace thimbra
