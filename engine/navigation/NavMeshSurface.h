#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

// Builds the engine's nav mesh from the loaded scenes' walkable geometry when it starts, so that a scene
// (a room) brings its nav mesh with it: put it on one object of the scene, with the build settings as its
// fields. A build that finds nothing to walk on is logged as an error and leaves the mesh as it was.
class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;

    // Builds now; false (logged) when nothing walkable was found.
    bool Build();
    bool IsBuilt() const { return built_; }

    void OnStart() override { Build(); }

private:
    bool built_ = false;
};

}  // namespace eng
