/*
 * Wraps the animator on the master's body so that callers need no null checks: without one, each
 * call does nothing. Break and Walk are fixed names passed through the general setters.
 */
#include "src/battle/pawns/MasterAnim.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace thimbra {

// Looks on the body object itself, not its children.
MasterAnim::MasterAnim(eng::SceneObject& body) : animator_(body.GetComponent<eng::Animator>()) {}

void MasterAnim::Attack(const std::string& triggerName, float attackSpeed) {
    if (!animator_) return;
    // Set before the trigger so the attack's speed is in place when the transition starts.
    animator_->SetFloat("AttackSpeed", attackSpeed);
    animator_->SetTrigger(triggerName);
}

void MasterAnim::Break() { SetTrigger("Break"); }
void MasterAnim::Walk(bool walk) { SetBool("Walk", walk); }

void MasterAnim::SetWalkSpeed(float speed) {
    if (animator_) animator_->SetFloat("WalkSpeed", speed);
}

void MasterAnim::SetInteger(const std::string& name, int value) {
    if (animator_) animator_->SetInteger(name, value);
}

void MasterAnim::SetTrigger(const std::string& name) {
    if (animator_) animator_->SetTrigger(name);
}

void MasterAnim::SetBool(const std::string& name, bool value) {
    if (animator_) animator_->SetBool(name, value);
}

void MasterAnim::SetSpeed(float speed) {
    // Acts on the animator as a whole, unlike the AttackSpeed and WalkSpeed parameters.
    if (animator_) animator_->SetSpeed(speed);
}

}  // namespace thimbra
