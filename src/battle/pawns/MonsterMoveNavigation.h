#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace eng {
class NavAgent;
}

namespace thimbra {

class MonsterScript;

// Along a path of the room's nav mesh: the monster's agent plans and steers without moving the transform,
// and the monster follows the agent's simulated position with a move guarded against the Scene layer. When
// something else moved the monster (a push), the agent is told the new position first, so the path resumes
// from there. A destination off the mesh, or one no path reaches, fails the move instead of leaving the
// monster waiting.
class MonsterMoveNavigation : public IMonsterMove {
public:
    MonsterMoveNavigation(MonsterScript& monster, eng::NavAgent& agent, float speed, const eng::Vector3& target,
                          float stopDistance);

    MoveResult Update(float deltaTime) override;
    // Stops the agent and switches it off.
    void Stop() override;
    bool CanBeRepulsed() override;

private:
    MonsterScript& monster_;
    eng::Ref<eng::NavAgent> agent_;
    eng::Vector3 lastPosition_;
    bool positionKnown_ = false;
    bool unreachable_ = false;
};

}  // namespace thimbra
