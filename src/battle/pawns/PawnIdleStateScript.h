#pragma once

#include "engine/animation/StateHook.h"

namespace thimbra {

// Attached (as "PawnIdleStateScript") to the idle states of a pawn's animation state machine: entering such a
// state raises onAnimReset of the PawnScript on the animator's object, so the scripts know the pawn is back
// at rest.
class PawnIdleStateScript : public eng::StateHook {
public:
    static constexpr const char* kHookName = "PawnIdleStateScript";

    void OnStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo& state) override;
};

}  // namespace thimbra
