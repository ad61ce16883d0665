#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/bundler/BundleRules.h"

namespace thimbra::bundler {

// One asset as it goes into a bundle.
struct ContentAsset {
    // The name callers load it by, as the asset-path map lists it ("Lua/Common/Main.lua.bytes").
    std::string packagePath;
    std::filesystem::path sourceFile;
    // Type tag (eng::asset_type).
    std::string type;
    std::string bundleName;
    // What is stored: the file itself, or for a script its encrypted text.
    std::string bytes;
    // Package paths of the other assets it names (a material's textures, a template's materials).
    std::vector<std::string> references;
};

// A content project read from disk: the folder tree "<project>/Assets/AssetsPackage/...", optionally with an
// overlay tree of the same shape whose files replace or add to the project's (a newer resource version).
// Every file is given its bundle by the rules and checked: templates and scenes are JSON of the right kind,
// materials parse, textures decode; Lua scripts are encrypted with the script key.
class ContentProject {
public:
    static constexpr const char* kPackageFolder = "Assets/AssetsPackage";

    static std::optional<ContentProject> Scan(const std::filesystem::path& projectRoot,
                                              const std::filesystem::path& overlayRoot, const BundleRules& rules,
                                              const std::string& scriptKey, std::string& error);

    // By package path.
    const std::map<std::string, ContentAsset>& Assets() const { return assets_; }
    // Bundle name -> the bundles it depends on directly, through its assets' references.
    std::map<std::string, std::vector<std::string>> BundleDependencies() const;

private:
    bool AddFile(const std::filesystem::path& file, const std::string& relativePath, const BundleRules& rules,
                 const std::string& scriptKey, std::string& error);
    void ResolveReferences();

    std::map<std::string, ContentAsset> assets_;
    // Every name a reference may use for an asset (its package path, and a script's path without ".bytes"),
    // mapped to the asset's package path.
    std::map<std::string, std::string> referenceNames_;
};

}  // namespace thimbra::bundler
