/*
 * Assembles the script surface of the whole game at start-up. SetUpGameScripting adds the binding
 * sets of the engine and of each subsystem, then points script loading and texture lookup at the
 * asset bundles. The texture loader installed here runs later, whenever the library needs a
 * texture by path.
 */
#include "src/launch/GameScripting.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/TextureAsset.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/input/InputBindings.h"
#include "engine/tween/TweenBindings.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/AssetBundleScriptSource.h"
#include "src/assetbundles/ResourceBindings.h"
#include "src/base/BaseBindings.h"
#include "src/battle/BattleBindings.h"
#include "src/battle/bullets/BulletBindings.h"
#include "src/battle/npcs/NpcBindings.h"
#include "src/battle/scene/SceneBindings.h"
#include "src/launch/GameLaunchBindings.h"
#include "src/net/NetBindings.h"
#include "src/platform/PlatformBindings.h"
#include "src/render/RenderBindings.h"
#include "src/scripting/ScriptHostBindings.h"
#include "src/ui/UIBindings.h"
#include "src/update/UpdateBindings.h"

namespace thimbra {
namespace {

// Textures named by package path (Texture.Find, the texture fields of templates): the texture asset that the
// resource system has loaded under that path; nothing until it is loaded.
void UseBundleTextures() {
    // The lambda captures nothing and asks for the manager at each call, so it can be installed
    // before the resource system exists. It only looks into the asset cache and starts no load.
    eng::TextureLibrary::Instance().SetLoader([](std::string_view packagePath) -> std::shared_ptr<eng::Texture> {
        const AssetBundleManager* manager = AssetBundleManager::Registered();
        std::optional<std::string> bundleName, assetName;
        // Without a manager, or for a path that maps to no asset name, the lookup yields null.
        if (!manager || !manager->MapAssetPath(packagePath, bundleName, assetName) || !assetName) return nullptr;
        // The cast also turns a cached asset of another type into null.
        const auto asset = std::dynamic_pointer_cast<eng::TextureAsset>(manager->GetAssetCache(*assetName));
        return asset ? eng::Texture::FromAsset(*asset) : nullptr;
    });
}

}  // namespace

void SetUpGameScripting() {
    // The engine's sets come first because game classes name engine types such as eng::Component
    // as their base.
    eng::AddEngineScriptBindings();
    eng::AddInputScriptBindings();
    eng::AddTweenScriptBindings();
    AddBattleScriptBindings();
    AddScriptHostBindings();
    // AddGameLaunchScriptBindings adds this set again, which relies on repeated adds changing
    // nothing.
    AddBaseScriptBindings();
    AddResourceScriptBindings();
    AddNetScriptBindings();
    AddBulletScriptBindings();
    AddBattleSceneScriptBindings();
    AddNpcScriptBindings();
    AddUIScriptBindings();
    AddUpdateScriptBindings();
    AddPlatformScriptBindings();
    AddRenderScriptBindings();
    AddGameLaunchScriptBindings();
    UseBundleScripts();
    UseBundleTextures();
}

}  // namespace thimbra
