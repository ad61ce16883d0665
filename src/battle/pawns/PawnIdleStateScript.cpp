/*
 * Relays an animator state's entry to the pawn's onAnimReset event, unless a patch handles the
 * call first.
 */
#include "src/battle/pawns/PawnIdleStateScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchOnStateEnter{"PawnIdleStateScript", "OnStateEnter"};
}  // namespace

void PawnIdleStateScript::OnStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo& state) {
    if (kPatchOnStateEnter.Run(this, std::string(state.name))) return;
    // An animator whose object has no PawnScript raises nothing.
    if (PawnScript* pawn = animator.Owner().GetComponent<PawnScript>()) pawn->onAnimReset.Invoke();
}

}  // namespace thimbra
