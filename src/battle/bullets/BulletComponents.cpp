/*
 * Registers the bullet and beam component types by name, after the pawn types, once in the life of
 * the process.
 */
#include "src/battle/bullets/BulletComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/bullets/DrawLineScript.h"
#include "src/battle/bullets/LaserScript.h"
#include "src/battle/pawns/PawnComponents.h"

namespace thimbra {

void RegisterBulletComponents() {
    // A static local is initialised on the first call only, which is what makes later calls do
    // nothing.
    static const bool registered = [] {
        RegisterPawnComponents();
        auto& registry = eng::ComponentRegistry::Instance();
        registry.Register<BulletScript>("BulletScript");
        registry.Register<LaserScript>("LaserScript");
        registry.Register<DrawLineScript>("DrawLineScript");
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
