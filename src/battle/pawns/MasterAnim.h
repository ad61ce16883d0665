#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

namespace thimbra {

// The animation parameters of the master, written to the state machine of its body (the "cha" child).
// Without a state machine every call does nothing.
class MasterAnim {
public:
    explicit MasterAnim(eng::SceneObject& body);

    void Attack(const std::string& triggerName, float attackSpeed);
    void Break();
    void Walk(bool walk);
    void SetWalkSpeed(float speed);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetSpeed(float speed);

    eng::Animator* Animator() const { return animator_.Get(); }

private:
    eng::Ref<eng::Animator> animator_;
};

}  // namespace thimbra
