/*
 * Makes the room components known by name to the component registry, and lists for three of them
 * the fields that templates fill with attach paths.
 */
#include "src/battle/room/RoomComponents.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "src/battle/AttachPaths.h"
#include "src/battle/pawns/PawnComponents.h"
#include "src/battle/room/AimLineScript.h"
#include "src/battle/room/CollideScript.h"
#include "src/battle/room/DoorConfigScript.h"
#include "src/battle/room/DoorScript.h"
#include "src/battle/room/DropItemScript.h"
#include "src/battle/room/FxMagicBookScript.h"
#include "src/battle/room/FxScript.h"
#include "src/battle/room/RoomScript.h"
#include "src/battle/room/TrapScript.h"

namespace thimbra {

void RegisterRoomComponents() {
    // The static's initializer runs once, even with concurrent callers, so later calls register
    // nothing. The pawn components sit inside it and go first.
    static const bool registered = [] {
        RegisterPawnComponents();
        auto& registry = eng::ComponentRegistry::Instance();
        registry.Register<TrapScript>("TrapScript");
        registry.Register<DoorScript>("DoorScript");
        // These names have to match the ones OnCreate compares: a name without a branch there
        // would be resolved but stored nowhere.
        AttachFields(registry.Register<DoorConfigScript>("DoorConfigScript"),
                     {"animator", "monsterEffect", "eventEffect", "bossEffect", "clearEffect"});
        registry.Register<CollideScript>("CollideScript");
        AttachFields(registry.Register<RoomScript>("RoomScript"), {"DoorUp", "DoorDown", "DoorLeft", "DoorRight"});
        registry.Register<AimLineScript>("AimLineScript");
        registry.Register<DropItemScript>("DropItemScript");
        registry.Register<FxScript>("FxScript");
        // Both fields are paths, although "animator" ends up as a component taken from the object
        // found.
        AttachFields(registry.Register<FxMagicBookScript>("FxMagicBookScript"), {"animator", "muzzle"});
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
