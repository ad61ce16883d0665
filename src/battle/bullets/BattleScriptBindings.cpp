/*
 * Registers the component types at once, but leaves the binding to a stored callback that binds
 * pawns before bullets on the registry it receives.
 */
#include "src/battle/bullets/BattleScriptBindings.h"

#include "src/battle/bullets/BulletBindings.h"
#include "src/battle/bullets/BulletComponents.h"
#include "src/battle/pawns/PawnBindings.h"
#include "src/scripting/ScriptBindings.h"

namespace thimbra {

void AddBattleScriptBindings() {
    RegisterBulletComponents();
    ScriptBindings::Add("battle", [](bind::BindingRegistry& registry) {
        BindPawnScripts(registry);
        BindBulletScripts(registry);
    });
}

}  // namespace thimbra
