#include "src/launch/GameScripting.h"

#include "engine/bindings/EngineBindings.h"
#include "engine/input/InputBindings.h"
#include "engine/tween/TweenBindings.h"
#include "src/assetbundles/AssetBundleScriptSource.h"
#include "src/assetbundles/ResourceBindings.h"
#include "src/base/BaseBindings.h"
#include "src/battle/BattleBindings.h"
#include "src/battle/bullets/BulletBindings.h"
#include "src/launch/GameLaunchBindings.h"
#include "src/net/NetBindings.h"
#include "src/platform/PlatformBindings.h"
#include "src/scripting/ScriptHostBindings.h"
#include "src/ui/UIBindings.h"
#include "src/update/UpdateBindings.h"

namespace thimbra {

void SetUpGameScripting() {
    eng::AddEngineScriptBindings();
    eng::AddInputScriptBindings();
    eng::AddTweenScriptBindings();
    AddBattleScriptBindings();
    AddScriptHostBindings();
    AddBaseScriptBindings();
    AddResourceScriptBindings();
    AddNetScriptBindings();
    AddBulletScriptBindings();
    AddUIScriptBindings();
    AddUpdateScriptBindings();
    AddPlatformScriptBindings();
    AddGameLaunchScriptBindings();
    UseBundleScripts();
}

}  // namespace thimbra
