/*
 * Connects the navigation components to the registry by name, giving each field a way to be
 * written. Agent fields are bound straight to public members, while the other two components use
 * small functions because their values sit behind setters or inside a nested settings struct.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavObstacle.h"

namespace eng {

void RegisterNavigationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<NavAgent>("NavAgent")
        .Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("autoBraking", &NavAgent::autoBraking)
        .Field("autoRepath", &NavAgent::autoRepath)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("updatePosition", &NavAgent::updatePosition);
    // Center and size are private, so they go through the setters. These just store the value; the
    // bounds are computed from it when WorldBounds is next called.
    registry.Register<NavObstacle>("NavObstacle")
        .Field<Vector3>("center", [](NavObstacle& obstacle, Vector3 center) { obstacle.SetCenter(center); })
        .Field<Vector3>("size", [](NavObstacle& obstacle, Vector3 size) { obstacle.SetSize(size); });
    using S = NavMeshSurface;
    // The values land in settings, which Build reads when it runs, so a change made after OnStart
    // needs another Build to show. staticOnly has no field here and keeps the value the struct
    // gives it.
    registry.Register<S>("NavMeshSurface")
        .Field<float>("cellSize", [](S& s, float v) { s.settings.cellSize = v; })
        .Field<float>("cellHeight", [](S& s, float v) { s.settings.cellHeight = v; })
        .Field<float>("agentHeight", [](S& s, float v) { s.settings.agentHeight = v; })
        .Field<float>("agentRadius", [](S& s, float v) { s.settings.agentRadius = v; })
        .Field<float>("agentMaxClimb", [](S& s, float v) { s.settings.agentMaxClimb = v; })
        .Field<float>("agentMaxSlope", [](S& s, float v) { s.settings.agentMaxSlope = v; })
        .Field<int>("layerMask", [](S& s, int v) { s.settings.layerMask = v; });
}

}  // namespace eng
