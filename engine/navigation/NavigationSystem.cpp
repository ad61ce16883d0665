/*
 * Holds the current nav mesh and steps the registered agents once per frame. The system is created
 * on first request through Of, and a build replaces the mesh through SetNavMesh, which also
 * advances the generation.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"

namespace eng {

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    if (NavigationSystem* system = engine.GetSystem<NavigationSystem>()) return *system;
    return engine.AddSystem<NavigationSystem>(engine);
}

bool NavigationSystem::BuildNavMesh(const NavMeshBuildSettings& settings, std::string& error) {
    // The new mesh is built completely before the old one is touched, so a failure leaves the
    // current mesh and generation unchanged.
    std::unique_ptr<NavMesh> built = NavMesh::Build(NavMeshGeometry::FromScene(engine_, settings), settings, error);
    if (!built) return false;
    SetNavMesh(std::move(built));
    return true;
}

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMesh> navMesh) {
    navMesh_ = std::move(navMesh);
    // Counts even when the new mesh is null, since taking the mesh away is a change too.
    ++generation_;
}

void NavigationSystem::OnFrameBegin() {
    const float dt = engine_.GetClock().DeltaTime();
    // By index: an agent's step never adds agents, but a stale pointer must not be walked past the end.
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(dt);
}

void NavigationSystem::Add(NavAgent& agent) {
    // Adding an agent twice keeps one entry; a second one would step it twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::Remove(NavAgent& agent) { std::erase(agents_, &agent); }

void NavigationSystem::ObstacleChanged(const NavObstacle& obstacle, bool shown) {
    if (navMesh_) navMesh_->SetObstacleShown(obstacle, shown);
}

}  // namespace eng
