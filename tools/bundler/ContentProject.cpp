/*
 * Turns a content folder, with an optional overlay folder on top, into a map of checked assets
 * that know their bundle and the assets they name. Scan walks the roots and hands each content
 * file to AddFile, which picks the bundle, loads and checks the bytes, and keeps the strings of a
 * JSON asset as candidate references. ResolveReferences runs once after the last file, because a
 * string may name an asset that is read later. BundleDependencies relies on that step, as it looks
 * up every reference without a fallback. The first failing file ends the scan.
 */
#include "tools/bundler/ContentProject.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/BundleFormat.h"
#include "engine/core/FileIo.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TextureAsset.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/GameUtility.h"
#include "src/base/Xxtea.h"

namespace thimbra::bundler {

namespace fs = std::filesystem;

namespace {

// Editor side files and hidden files are not content.
bool IsContentFile(const fs::path& file) {
    const std::string name = file.filename().string();
    return !name.starts_with('.') && GameUtility::GetFileExtension(name) != ".meta";
}

// An extension not listed becomes text, which CheckAsset passes without looking inside, just as it
// does for bytes.
std::string TypeForExtension(const std::string& extension) {
    if (extension == ".prefab") return std::string(eng::asset_type::kTemplate);
    if (extension == ".scene") return std::string(eng::asset_type::kScene);
    if (extension == ".mat") return std::string(eng::asset_type::kMaterial);
    if (extension == ".png") return std::string(eng::asset_type::kTexture);
    if (extension == ".bytes" || extension == ".lua") return std::string(eng::asset_type::kBytes);
    return std::string(eng::asset_type::kText);
}

// Walks arrays and objects to any depth. Iterating an object yields its values, so keys are never
// collected: {"a": "x", "b": ["y", 1]} adds "x" and "y".
void CollectStrings(const nlohmann::json& value, std::vector<std::string>& strings) {
    if (value.is_string()) {
        strings.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const nlohmann::json& child : value) CollectStrings(child, strings);
    }
}

// Checks what the game will check when it loads the asset, so that a broken file fails the build instead.
bool CheckAsset(ContentAsset& asset, std::vector<std::string>& strings, std::string& error) {
    const std::string where = asset.sourceFile.string() + ": ";
    if (asset.type == eng::asset_type::kTexture) {
        std::string problem;
        if (!eng::TextureAsset::Check(asset.bytes, nullptr, nullptr, &problem)) {
            error = where + problem;
            return false;
        }
        return true;
    }
    const bool isJson = asset.type == eng::asset_type::kTemplate || asset.type == eng::asset_type::kScene ||
                        asset.type == eng::asset_type::kMaterial;
    if (!isJson) return true;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(asset.bytes);
    } catch (const nlohmann::json::exception& failure) {  // a syntax error, or a number such as 1e999
        error = where + "not valid JSON (" + failure.what() + ")";
        return false;
    }
    if (!root.is_object()) {
        error = where + "expected a JSON object";
        return false;
    }
    // A material goes through its own parser first and then on to the end, so that the texture
    // names in it are collected too.
    if (asset.type == eng::asset_type::kMaterial) {
        std::string problem;
        if (!eng::MaterialAsset::Parse(asset.packagePath, asset.bytes, &problem)) {
            error = where + problem;
            return false;
        }
    }
    // The "scene" key tells a scene from a single object, and it has to agree with the file's
    // extension.
    const bool isScene = root.contains("scene");
    if (asset.type == eng::asset_type::kScene && !isScene) {
        error = where + "a scene needs a \"scene\" name and \"objects\"";
        return false;
    }
    if (asset.type == eng::asset_type::kTemplate && isScene) {
        error = where + "a prefab describes one object; scenes go in .scene files";
        return false;
    }
    // Takes every string, names and labels included; ResolveReferences later drops those that
    // match no asset.
    CollectStrings(root, strings);
    return true;
}

}  // namespace

std::optional<ContentProject> ContentProject::Scan(const fs::path& projectRoot, const fs::path& overlayRoot,
                                                   const BundleRules& rules, const std::string& scriptKey,
                                                   std::string& error) {
    ContentProject project;
    // The order matters: AddFile stores by package path, so an overlay file read second replaces
    // the project file with the same relative path.
    for (const fs::path& root : {projectRoot, overlayRoot}) {
        // An empty overlay root means there is none, which is how the installed build calls this.
        if (root.empty()) continue;
        const fs::path packageRoot = root / kPackageFolder;
        if (!fs::is_directory(packageRoot)) {
            error = packageRoot.string() + ": no such folder (a content project holds Assets/AssetsPackage)";
            return std::nullopt;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(packageRoot)) {
            if (entry.is_regular_file() && IsContentFile(entry.path())) files.push_back(entry.path());
        }
        // Directory iteration has no fixed order; sorting makes the same broken file get reported
        // first on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            // Keys use forward slashes on every platform, because rules and references are matched
            // against this text.
            const std::string relative = fs::relative(file, packageRoot).generic_string();
            if (!project.AddFile(file, relative, rules, scriptKey, error)) return std::nullopt;
        }
    }
    project.ResolveReferences();
    return project;
}

bool ContentProject::AddFile(const fs::path& file, const std::string& relativePath, const BundleRules& rules,
                             const std::string& scriptKey, std::string& error) {
    const std::optional<std::string> rule = rules.RuleFor(relativePath);
    if (!rule) {
        error = file.string() + ": in no bundle (list its folder or the file itself in the rules)";
        return false;
    }
    std::optional<std::string> bytes = eng::ReadWholeFile(file, &error);
    if (!bytes) return false;
    const std::string extension = GameUtility::GetFileExtension(relativePath);
    ContentAsset asset;
    asset.sourceFile = file;
    asset.type = TypeForExtension(extension);
    asset.bundleName = *AssetBundleUtility::AssetBundlePathToAssetBundleName(*rule);
    if (extension == ".lua") {
        // Scripts ship encrypted, under their path with ".bytes" appended.
        asset.packagePath = relativePath + ".bytes";
        asset.bytes = Xxtea::Encrypt(*bytes, scriptKey);
        // Lets content name a script without the suffix: both "Lua/Common/Main.lua" and
        // "Lua/Common/Main.lua.bytes" lead to the one stored asset.
        referenceNames_[relativePath] = asset.packagePath;
    } else {
        asset.packagePath = relativePath;
        asset.bytes = std::move(*bytes);
    }
    std::vector<std::string> strings;
    // Needs type, packagePath, sourceFile and bytes to be filled in by now, since the check and
    // its messages read them.
    if (!CheckAsset(asset, strings, error)) return false;
    // References are resolved once every file is known; until then they are the candidate strings.
    asset.references = std::move(strings);
    // Done before the next line moves the asset away and leaves its strings unspecified.
    referenceNames_[asset.packagePath] = asset.packagePath;
    assets_[asset.packagePath] = std::move(asset);
    return true;
}

void ContentProject::ResolveReferences() {
    const std::string prefix = AssetBundleUtility::PackagePathPrefix;
    for (auto& [path, asset] : assets_) {
        std::set<std::string> resolved;
        // The candidate is a copy, because cutting off the prefix changes it.
        for (std::string candidate : asset.references) {
            if (candidate.starts_with(prefix)) candidate.erase(0, prefix.size());
            const auto target = referenceNames_.find(candidate);
            // Drops strings that name no asset and an asset's mention of itself. The set removes
            // repeats and sorts, so the result doesn't depend on the order inside the JSON.
            if (target != referenceNames_.end() && target->second != path) resolved.insert(target->second);
        }
        asset.references.assign(resolved.begin(), resolved.end());
    }
}

std::map<std::string, std::vector<std::string>> ContentProject::BundleDependencies() const {
    std::map<std::string, std::set<std::string>> dependencies;
    for (const auto& [path, asset] : assets_) {
        // Creates the entry even for an asset without references, so that every bundle appears in
        // the result, if need be with an empty list.
        std::set<std::string>& mine = dependencies[asset.bundleName];
        for (const std::string& reference : asset.references) {
            // The lookup cannot miss after a completed scan: resolved references are package paths
            // taken from referenceNames_, and AddFile stores an asset under each of them.
            const std::string& other = assets_.at(reference).bundleName;
            // References within one bundle are no dependency. Two assets of bundle a that both
            // name assets of bundle b give a -> {b}, once.
            if (other != asset.bundleName) mine.insert(other);
        }
    }
    std::map<std::string, std::vector<std::string>> result;
    for (const auto& [bundle, names] : dependencies) result[bundle].assign(names.begin(), names.end());
    return result;
}

}  // namespace thimbra::bundler
