#include "src/launch/GameScripting.h"

#include "engine/bindings/EngineBindings.h"
#include "src/assetbundles/AssetBundleScriptSource.h"
#include "src/assetbundles/ResourceBindings.h"
#include "src/base/BaseBindings.h"
#include "src/battle/BattleBindings.h"
#include "src/battle/bullets/BulletBindings.h"
#include "src/launch/GameLaunchBindings.h"
#include "src/net/NetBindings.h"
#include "src/platform/PlatformBindings.h"
#include "src/render/RenderBindings.h"
#include "src/scripting/ScriptHostBindings.h"
#include "src/update/UpdateBindings.h"

namespace thimbra {

void SetUpGameScripting() {
    eng::AddEngineScriptBindings();
    AddBattleScriptBindings();
    AddScriptHostBindings();
    AddBaseScriptBindings();
    AddResourceScriptBindings();
    AddNetScriptBindings();
    AddBulletScriptBindings();
    AddUpdateScriptBindings();
    AddPlatformScriptBindings();
    AddRenderScriptBindings();
    AddGameLaunchScriptBindings();
    UseBundleScripts();
}

}  // namespace thimbra
