#pragma once

#include "src/scripting/ScriptSource.h"

namespace thimbra {

// The script bundle through the resource system: the asset-path map names the asset, the manager's asset
// cache holds its encrypted bytes (cached when the bundle loads), and taking a script clears it from the
// cache, so a module is handed out again only after the bundle has been loaded anew.
class AssetBundleScriptSource final : public ScriptSource {
public:
    [[nodiscard]] std::optional<std::string> MapAssetPath(std::string_view packagePath) const override;
    [[nodiscard]] std::optional<std::string> TakeCachedBytes(std::string_view assetName) override;
    bool IsEncrypted() const override { return true; }
};

// Makes the script bundle LuaManager's default packaging: this source, and the bundle named by the bundle
// naming rule after LuaManager::luaScriptsFolder.
void UseBundleScripts();

}  // namespace thimbra
