/*
 * Lookup that falls back to creation, so callers need no setup step.
 */
#include "engine/web/WebSystem.h"

#include "engine/core/Engine.h"

namespace eng {

// Repeat calls on one engine share one client.
WebSystem& WebSystem::Of(Engine& engine) {
    if (WebSystem* system = engine.GetSystem<WebSystem>()) return *system;
    return engine.AddSystem<WebSystem>();
}

}  // namespace eng
