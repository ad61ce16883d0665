/*
 * Turns a monster's actions into animation parameters and writes them to the state machines of its
 * animator group. Each call goes to its patch slot first and reaches the group only if no script
 * patch takes it. The object keeps no state besides the group, so flags such as Walk hold until a
 * later call changes them.
 */
#include "src/battle/pawns/MonsterAnim.h"

#include "engine/animation/Animator.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchBorn{"MonsterAnim", "Born"};
eng::bind::PatchSlot kPatchAttack{"MonsterAnim", "Attack"};
eng::bind::PatchSlot kPatchBreak{"MonsterAnim", "Break"};
eng::bind::PatchSlot kPatchWalk{"MonsterAnim", "Walk"};
eng::bind::PatchSlot kPatchWalkBack{"MonsterAnim", "WalkBack"};
eng::bind::PatchSlot kPatchAim{"MonsterAnim", "Aim"};
eng::bind::PatchSlot kPatchDrillUp{"MonsterAnim", "DrillUp"};
eng::bind::PatchSlot kPatchDrillDown{"MonsterAnim", "DrillDown"};
eng::bind::PatchSlot kPatchSetInteger{"MonsterAnim", "SetInteger"};
eng::bind::PatchSlot kPatchSetTrigger{"MonsterAnim", "SetTrigger"};
eng::bind::PatchSlot kPatchSetBoolean{"MonsterAnim", "SetBoolean"};
eng::bind::PatchSlot kPatchFreeze{"MonsterAnim", "Freeze"};
eng::bind::PatchSlot kPatchSetSpeed{"MonsterAnim", "SetSpeed"};
}  // namespace

MonsterAnim::MonsterAnim(eng::SceneObject& monster) : animators_(monster) { animators_.SetEnabled(true); }

void MonsterAnim::Born(float bornTime) {
    if (kPatchBorn.Run(this, bornTime)) return;
    // MonsterBornThrow passes its flight time here, which lets the animation know how long the
    // entrance takes.
    animators_.SetFloat("BornTime", bornTime);
}

void MonsterAnim::Attack(const std::string& triggerName, float attackSpeed) {
    if (kPatchAttack.Run(this, triggerName, attackSpeed)) return;
    for (std::size_t i = 0; i < animators_.Count(); ++i) {
        // Empty entries in the group are skipped. The speed is written before the trigger, so it
        // is already in place when the attack starts.
        if (eng::Animator* animator = animators_.At(i)) {
            animator->SetFloat("AttackSpeed", attackSpeed);
            animator->SetTrigger(triggerName);
        }
    }
}

void MonsterAnim::Break() {
    if (kPatchBreak.Run(this)) return;
    animators_.SetTrigger("Break");
}

void MonsterAnim::Walk(bool walk, float walkTime) {
    if (kPatchWalk.Run(this, walk, walkTime)) return;
    animators_.SetBool("Walk", walk);
}

void MonsterAnim::WalkBack(bool walkBack) {
    if (kPatchWalkBack.Run(this, walkBack)) return;
    // A flag separate from Walk: setting one does not clear the other, so a caller changing
    // direction has to set both.
    animators_.SetBool("WalkBack", walkBack);
}

void MonsterAnim::Aim(bool aim) {
    if (kPatchAim.Run(this, aim)) return;
    animators_.SetBool("Aim", aim);
}

void MonsterAnim::DrillUp() {
    if (kPatchDrillUp.Run(this)) return;
    // DrillUp and DrillDown share one flag, so the monster counts as drilled down until DrillUp
    // clears it, and repeating either call changes nothing.
    animators_.SetBool("Drill", false);
}

void MonsterAnim::DrillDown() {
    if (kPatchDrillDown.Run(this)) return;
    animators_.SetBool("Drill", true);
}

void MonsterAnim::SetInteger(const std::string& name, int value) {
    if (kPatchSetInteger.Run(this, name, value)) return;
    animators_.SetInteger(name, value);
}

void MonsterAnim::SetTrigger(const std::string& name) {
    if (kPatchSetTrigger.Run(this, name)) return;
    animators_.SetTrigger(name);
}

void MonsterAnim::SetBoolean(const std::string& name, bool value) {
    if (kPatchSetBoolean.Run(this, name, value)) return;
    animators_.SetBool(name, value);
}

void MonsterAnim::Freeze() {
    if (kPatchFreeze.Run(this)) return;
    // No method here switches the state machines on again; that takes a new MonsterAnim, whose
    // constructor enables the group.
    animators_.SetEnabled(false);
}

void MonsterAnim::SetSpeed(float speed) {
    if (kPatchSetSpeed.Run(this, speed)) return;
    // Set on the group itself, apart from the AttackSpeed parameter that Attack writes.
    animators_.SetSpeed(speed);
}

}  // namespace thimbra
