#pragma once

#include <string>

#include "src/battle/pawns/AnimatorGroup.h"

namespace thimbra {

// The animation parameters of a monster, written to every state machine of the monster's object and its
// descendants. Making one switches them all on (so a new one after Freeze lets the pose go again).
class MonsterAnim {
public:
    explicit MonsterAnim(eng::SceneObject& monster);

    void Born(float bornTime);
    void Attack(const std::string& triggerName, float attackSpeed);
    void Break();
    // The time is accepted for the scripts' sake and not used.
    void Walk(bool walk, float walkTime = 0);
    void WalkBack(bool walkBack);
    void Aim(bool aim);
    void DrillUp();
    void DrillDown();
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void SetBoolean(const std::string& name, bool value);
    // Switches every state machine off: the pose holds.
    void Freeze();
    void SetSpeed(float speed);

    const AnimatorGroup& Animators() const { return animators_; }

private:
    AnimatorGroup animators_;
};

}  // namespace thimbra
