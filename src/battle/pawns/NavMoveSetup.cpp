/*
 * Configures a navigation agent that plans the path while its owner moves the transform.
 */
#include "src/battle/pawns/NavMoveSetup.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"

namespace thimbra {

namespace {

constexpr float kAgentAcceleration = 1000;
constexpr float kAgentAngularSpeed = 720;

}  // namespace

void NavMoveSetup::Prepare(eng::NavAgent& agent) {
    agent.acceleration = kAgentAcceleration;
    agent.angularSpeed = kAgentAngularSpeed;
    agent.autoBraking = false;
    agent.autoRepath = true;
    agent.SetEnabled(false);
}

bool NavMoveSetup::Start(eng::NavAgent& agent, float speed, const eng::Vector3& destination, float stopDistance) {
    // Switched on before the destination is checked, so the agent is still on after a false result
    // until Finish switches it off.
    agent.SetEnabled(true);
    agent.speed = speed;
    agent.SetStopped(false);
    agent.stoppingDistance = stopDistance;
    agent.updatePosition = false;
    const eng::NavMesh* mesh = eng::NavigationSystem::Of(eng::Engine::Get()).CurrentNavMesh();
    eng::Vector3 onMesh;
    // The nearest mesh point serves only as a test; the agent receives the destination as given.
    if (!mesh || !mesh->ClosestPoint(destination, onMesh)) return false;
    return agent.SetDestination(destination);
}

void NavMoveSetup::Finish(eng::NavAgent& agent) {
    agent.SetStopped(true);
    agent.SetEnabled(false);
}

}  // namespace thimbra
