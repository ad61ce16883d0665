/*
 * Lets the nav agent plan a path and leads the pet after it with guarded steps, reporting each
 * frame how the move stands.
 */
#include "src/battle/pawns/PetMoveNavigation.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "src/battle/Layer.h"
#include "src/battle/pawns/NavMoveSetup.h"
#include "src/battle/pawns/PetScript.h"

namespace thimbra {
namespace {
constexpr int kSceneMask = 1 << Layer::Scene;
}  // namespace

// The agent starts here; a refused start is remembered and reported as Failed by the first Update.
PetMoveNavigation::PetMoveNavigation(PetScript& pet, eng::Transform& target, float speed, float stopDistance,
                                     eng::NavAgent& agent)
    : pet_(pet),
      target_(&target),
      stopDistance_(stopDistance),
      agent_(&agent),
      unreachable_(!NavMoveSetup::Start(agent, speed, target.Position(), stopDistance)) {}

MoveResult PetMoveNavigation::Update(float /*deltaTime*/) {
    if (!agent_ || unreachable_) return MoveResult::Failed;
    // Tested before HasPath, so that a path still being computed is not taken for a missing one.
    if (agent_->PathPending()) return MoveResult::None;
    if (!agent_->HasPath()) return MoveResult::Failed;
    eng::Transform& transform = pet_.GetTransform();
    if (target_ && eng::Distance(target_->Position(), transform.Position()) < stopDistance_) return MoveResult::Arrived;
    pet_.PetCapsuleMove(agent_->NextPosition() - transform.Position(), kSceneMask);
    // Puts the agent back where the pet really got to; otherwise it would run ahead of a blocked
    // pet.
    agent_->SetNextPosition(transform.Position());
    return MoveResult::None;
}

void PetMoveNavigation::Stop() {
    if (agent_) NavMoveSetup::Finish(*agent_);
}

}  // namespace thimbra
