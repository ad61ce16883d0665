/*
 * Builds the nav mesh through the engine's navigation system with this component's settings;
 * built_ holds the latest attempt's result, so a failed rebuild clears an earlier success.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationSystem.h"

namespace eng {

bool NavMeshSurface::Build() {
    std::string error;
    built_ = NavigationSystem::Of(Engine::Get()).BuildNavMesh(settings, error);
    if (!built_) Log::Error("NavMeshSurface on '" + Owner().Name() + "': " + error);
    return built_;
}

}  // namespace eng
