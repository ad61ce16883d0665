/*
 * Serves scripts out of the registered AssetBundleManager: a package path is mapped to an asset
 * name, and that name is then used to take the asset's bytes from the manager's cache. With no
 * manager registered, both steps give nullopt.
 */
#include "src/assetbundles/AssetBundleScriptSource.h"

#include <memory>

#include "engine/assets/TextAsset.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/scripting/LuaManager.h"

namespace thimbra {

std::optional<std::string> AssetBundleScriptSource::MapAssetPath(std::string_view packagePath) const {
    const AssetBundleManager* manager = AssetBundleManager::Registered();
    std::optional<std::string> assetbundleName, assetName;
    if (!manager || !manager->MapAssetPath(packagePath, assetbundleName, assetName)) return std::nullopt;
    return assetName;
}

std::optional<std::string> AssetBundleScriptSource::TakeCachedBytes(std::string_view assetName) {
    AssetBundleManager* manager = AssetBundleManager::Registered();
    if (!manager) return std::nullopt;
    // The cast gives null for a missing asset and also for one that is not a TextAsset. Returning
    // then leaves the cache entry in place, since only a successful take clears it.
    const auto text = std::dynamic_pointer_cast<eng::TextAsset>(manager->GetAssetCache(assetName));
    if (!text) return std::nullopt;
    std::string bytes = text->Bytes();
    manager->ClearAssetsCacheByName(assetName);
    return bytes;
}

void UseBundleScripts() {
    LuaManager::SetDefaultPackaging({
        .makeSource = [] { return std::make_shared<AssetBundleScriptSource>(); },
        .bundleNameOf = [](std::string_view folder) {
            return AssetBundleUtility::AssetBundlePathToAssetBundleName(folder).value_or("");
        },
    });
}

}  // namespace thimbra
