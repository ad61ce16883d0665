/*
 * Passes the pet's animation calls on as animator parameters, unless a script patch takes the call
 * over.
 */
#include "src/battle/pawns/PetAnim.h"

#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchAttack{"PetAnim", "Attack"};
eng::bind::PatchSlot kPatchBreak{"PetAnim", "Break"};
eng::bind::PatchSlot kPatchWalk{"PetAnim", "Walk"};
eng::bind::PatchSlot kPatchSetTrigger{"PetAnim", "SetTrigger"};
}  // namespace

void PetAnim::Attack(const std::string& triggerName, float attackSpeed) {
    // A true result from Run means the patch has handled the call, so the trigger is not set here.
    // The patch does receive attackSpeed.
    if (kPatchAttack.Run(this, triggerName, attackSpeed)) return;
    animators_.SetTrigger(triggerName);
}

void PetAnim::Break() {
    if (kPatchBreak.Run(this)) return;
    animators_.SetTrigger("Break");
}

void PetAnim::Walk(bool walk, float walkTime) {
    if (kPatchWalk.Run(this, walk, walkTime)) return;
    animators_.SetBool("Walk", walk);
}

void PetAnim::SetTrigger(const std::string& name) {
    if (kPatchSetTrigger.Run(this, name)) return;
    animators_.SetTrigger(name);
}

}  // namespace thimbra
