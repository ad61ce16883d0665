/*
 * Registers the NPC component types and the fields a template may fill in, all inside one guarded
 * initialiser. Fields given through AttachFields are paths that a component resolves in its own
 * OnCreate, while RoleScript's fields are set directly.
 */
#include "src/battle/npcs/NpcComponents.h"

#include <string>
#include <vector>

#include "engine/animation/AnimationEventReceivers.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "src/battle/AttachPaths.h"
#include "src/battle/npcs/GuardianScript.h"
#include "src/battle/npcs/NpcMovableScript.h"
#include "src/battle/npcs/NpcScript.h"
#include "src/battle/npcs/PrisonScript.h"
#include "src/battle/npcs/RoleScript.h"
#include "src/battle/room/RoomComponents.h"

namespace thimbra {

void RegisterNpcComponents() {
    // A function-local static is initialised once, so later calls skip the lambda; the returned
    // true only gives it a value.
    static const bool registered = [] {
        RegisterRoomComponents();
        auto& registry = eng::ComponentRegistry::Instance();
        AttachFields(registry.Register<NpcScript>("NpcScript"), {"Available", "plotNode"});
        // The inherited names are listed again for this type; its ResolvePart passes them on to
        // NpcScript.
        AttachFields(registry.Register<TransferScript>("TransferScript"), {"Available", "plotNode", "transferEffect"});
        registry.Register<NpcMovableScript>("NpcMovableScript");
        AttachFields(registry.Register<PrisonScript>("PrisonScript"), {"doorObstacle"});
        registry.Register<GuardianScript>("GuardianScript");
        registry.Register<RoleScript>("RoleScript")
            .Field("RoleID", &RoleScript::RoleID)
            .Field<std::vector<std::string>>("Weapon", [](RoleScript& role, const std::vector<std::string>& paths) {
                // Only stores the paths. OnCreate turns them into objects, so they must be set
                // before it runs.
                role.SetWeaponPaths(paths);
            });
        eng::AnimationEventReceivers::Instance().Register("AnimJump", &RoleScript::AnimJump);
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
