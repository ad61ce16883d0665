/*
 * Registers the component types a battle scene is built from, so templates can name them and set
 * their fields by string key. The engine's physics, render and animation types go in first, then
 * the scene's own.
 */
#include "src/battle/scene/SceneComponents.h"

#include <string>

#include "engine/animation/AnimationComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "src/battle/scene/BattleScript.h"
#include "src/battle/scene/RoomDebug.h"
#include "src/battle/scene/RoomGrid.h"

namespace thimbra {

void RegisterSceneComponents() {
    // The static's initializer runs on the first call alone, and C++ makes concurrent first
    // callers wait for it.
    static const bool registered = [] {
        eng::RegisterPhysicsComponents();
        eng::RegisterRenderComponents();
        eng::RegisterAnimationComponents();
        auto& registry = eng::ComponentRegistry::Instance();
        registry.Register<BattleScript>("BattleScript");
        registry.Register<RoomGrid>("RoomGrid").Field<std::string>(
            "box", [](RoomGrid& grid, const std::string& path) { grid.SetBoxPath(path); });
        // Registered after RoomGrid, so that the tile template inside "grid" can name it.
        registry.Register<RoomDebug>("RoomDebug").Field("grid", &RoomDebug::grid).Field("gridWidth", &RoomDebug::gridWidth);
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
