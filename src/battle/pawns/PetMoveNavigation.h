#pragma once

#include "engine/core/Object.h"
#include "src/battle/pawns/IPetMove.h"

namespace eng {
class NavAgent;
class Transform;
}  // namespace eng

namespace thimbra {

class PetScript;

// The pet's walk along the nav mesh to where its target stood when the move began: the agent plans and
// steers without moving the transform, and the pet follows its simulated position with a move guarded
// against the Scene layer. Every frame the pet is within the stop distance of the target (where it is now)
// counts as an arrival. A destination off the mesh, or one no path reaches, fails the move.
class PetMoveNavigation : public IPetMove {
public:
    PetMoveNavigation(PetScript& pet, eng::Transform& target, float speed, float stopDistance, eng::NavAgent& agent);

    MoveResult Update(float deltaTime) override;
    // Stops the agent and switches it off.
    void Stop() override;

private:
    PetScript& pet_;
    eng::Ref<eng::Transform> target_;
    float stopDistance_;
    eng::Ref<eng::NavAgent> agent_;
    bool unreachable_;
};

}  // namespace thimbra
