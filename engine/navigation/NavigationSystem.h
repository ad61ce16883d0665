#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

class Engine;
class NavAgent;
class NavObstacle;

// The engine's navigation: the current nav mesh and the agents that walk on it. Get it with
// NavigationSystem::Of(engine). Agents are stepped at the start of every frame with the frame's time step.
class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine) : engine_(engine) {}

    static NavigationSystem& Of(Engine& engine);

    // Builds the nav mesh from the scene (NavMeshGeometry::FromScene) and makes it current; false (and the
    // reason) when nothing walkable was found. Agents re-place themselves on the new mesh.
    [[nodiscard]] bool BuildNavMesh(const NavMeshBuildSettings& settings, std::string& error);
    void SetNavMesh(std::unique_ptr<NavMesh> navMesh);
    NavMesh* CurrentNavMesh() const { return navMesh_.get(); }
    // Bumped whenever the mesh is replaced or an obstacle changes, so agents know their corridors are stale.
    unsigned Generation() const { return generation_; }

    void OnFrameBegin() override;

private:
    friend class NavAgent;
    friend class NavObstacle;
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void ObstacleChanged(const NavObstacle& obstacle, bool shown);

    Engine& engine_;
    std::unique_ptr<NavMesh> navMesh_;
    std::vector<NavAgent*> agents_;
    unsigned generation_ = 0;
};

}  // namespace eng
