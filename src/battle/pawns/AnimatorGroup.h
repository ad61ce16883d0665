#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

namespace thimbra {

// Every animation state machine of an object and its descendants (inactive ones too), collected once;
// each call applies to all of them in that order. Machines destroyed since are skipped.
class AnimatorGroup {
public:
    explicit AnimatorGroup(eng::SceneObject& object);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void SetSpeed(float speed);
    void SetEnabled(bool enabled);

    std::size_t Count() const { return animators_.size(); }
    eng::Animator* At(std::size_t index) const { return animators_[index].Get(); }

private:
    template <class F>
    void ForEach(F&& apply);

    std::vector<eng::Ref<eng::Animator>> animators_;
};

}  // namespace thimbra
