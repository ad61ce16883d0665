#pragma once

#include <string>

#include "src/battle/pawns/AnimatorGroup.h"

namespace thimbra {

// The animation parameters of the pet, written to every state machine of its object and descendants.
class PetAnim {
public:
    explicit PetAnim(eng::SceneObject& pet) : animators_(pet) {}

    // The speed is accepted for the scripts' sake and not used.
    void Attack(const std::string& triggerName, float attackSpeed = 1);
    void Break();
    // The time is accepted for the scripts' sake and not used.
    void Walk(bool walk, float walkTime = 0);
    void SetTrigger(const std::string& name);

    const AnimatorGroup& Animators() const { return animators_; }

private:
    AnimatorGroup animators_;
};

}  // namespace thimbra
