#pragma once

#include "engine/math/Vector3.h"

namespace eng {
class NavAgent;
}

namespace thimbra {

// How the monsters' and the pet's navigation moves drive an agent.
class NavMoveSetup {
public:
    // Readies a pawn's own agent at its set-up: quick to start and turn, no braking, re-pathing, switched off
    // until a navigation move starts it.
    static void Prepare(eng::NavAgent& agent);
    // Switches the agent on with the speed, destination and stopping distance, not stopped, leaving the
    // transform to its owner. False when no path can be asked for: no nav mesh, or a destination off it.
    static bool Start(eng::NavAgent& agent, float speed, const eng::Vector3& destination, float stopDistance);
    // Stops the agent and switches it off.
    static void Finish(eng::NavAgent& agent);
};

}  // namespace thimbra
