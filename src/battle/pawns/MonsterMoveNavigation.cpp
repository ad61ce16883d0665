/*
 * Keeps a nav agent and its monster in step: the agent proposes the next position, the guarded
 * move decides how far the monster gets, and the result is written back to the agent. The
 * constructor starts the agent and remembers a refusal, which the first Update then reports as
 * Failed.
 */
#include "src/battle/pawns/MonsterMoveNavigation.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/Layer.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/NavMoveSetup.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MonsterMoveNavigation", "Update"};
eng::bind::PatchSlot kPatchStop{"MonsterMoveNavigation", "Stop"};
eng::bind::PatchSlot kPatchCanBeRepulsed{"MonsterMoveNavigation", "CanBeRepulsed"};
constexpr int kSceneMask = 1 << Layer::Scene;
}  // namespace

MonsterMoveNavigation::MonsterMoveNavigation(MonsterScript& monster, eng::NavAgent& agent, float speed,
                                             const eng::Vector3& target, float stopDistance)
    : monster_(monster), agent_(&agent), unreachable_(!NavMoveSetup::Start(agent, speed, target, stopDistance)) {}

MoveResult MonsterMoveNavigation::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    if (!agent_ || unreachable_) return MoveResult::Failed;
    // Asked before HasPath: a path still being planned is not there yet and would otherwise count
    // as a failure.
    if (agent_->PathPending()) return MoveResult::None;
    if (!agent_->HasPath()) return MoveResult::Failed;
    eng::Transform& transform = monster_.GetTransform();
    const eng::Vector3 position = transform.Position();
    // The first frame with a path also lands here, so it only aligns the agent and the monster
    // starts moving on the next one.
    if (!positionKnown_ || (position - lastPosition_).LengthSquared() > 0) {
        positionKnown_ = true;
        lastPosition_ = position;
        agent_->SetNextPosition(position);
        return MoveResult::None;
    }
    monster_.GuardedMove(agent_->NextPosition() - position, kSceneMask);
    // Read back after the move, so the monster's own step is not mistaken for a push next frame.
    lastPosition_ = transform.Position();
    agent_->SetNextPosition(lastPosition_);
    return MoveResult::None;
}

void MonsterMoveNavigation::Stop() {
    if (kPatchStop.Run(this)) return;
    if (agent_) NavMoveSetup::Finish(*agent_);
}

bool MonsterMoveNavigation::CanBeRepulsed() {
    if (auto patched = kPatchCanBeRepulsed.Run<bool>(this)) return *patched;
    return true;
}

}  // namespace thimbra
