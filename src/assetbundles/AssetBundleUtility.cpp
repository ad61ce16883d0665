/*
 * Builds paths under the two bundle roots and converts between project paths, package paths and
 * bundle names. The native path builders go through Join, which answers a refused name with an
 * empty string, and the functions built on them keep it empty. Except for Join, each function
 * first offers the call to its patch slot and runs its own body only when the slot gives nothing
 * back. They also call one another by their public names, so a patch of one reaches the others
 * that build on it.
 */
#include "src/assetbundles/AssetBundleUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/AssetNaming.h"
#include "engine/core/Engine.h"
#include "src/assetbundles/AssetBundleConfig.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchGetPlatformName("AssetBundleUtility", "GetPlatformName");
const eng::bind::PatchSlot kPatchGetStreamingAssetsDataPath("AssetBundleUtility", "GetStreamingAssetsDataPath");
const eng::bind::PatchSlot kPatchGetStreamingAssetsFilePath("AssetBundleUtility", "GetStreamingAssetsFilePath");
const eng::bind::PatchSlot kPatchGetPersistentDataPath("AssetBundleUtility", "GetPersistentDataPath");
const eng::bind::PatchSlot kPatchGetPersistentFilePath("AssetBundleUtility", "GetPersistentFilePath");
const eng::bind::PatchSlot kPatchCheckPersistentFileExsits("AssetBundleUtility", "CheckPersistentFileExsits");
const eng::bind::PatchSlot kPatchGetAssetBundleFileUrl("AssetBundleUtility", "GetAssetBundleFileUrl");
const eng::bind::PatchSlot kPatchAssetBundlePathToAssetBundleName("AssetBundleUtility", "AssetBundlePathToAssetBundleName");
const eng::bind::PatchSlot kPatchPackagePathToAssetsPath("AssetBundleUtility", "PackagePathToAssetsPath");
const eng::bind::PatchSlot kPatchIsPackagePath("AssetBundleUtility", "IsPackagePath");
const eng::bind::PatchSlot kPatchAssetsPathToPackagePath("AssetBundleUtility", "AssetsPathToPackagePath");
const eng::bind::PatchSlot kPatchIsNameInsideRoot("AssetBundleUtility", "IsNameInsideRoot");

}  // namespace

std::optional<std::string> AssetBundleUtility::GetPlatformName(RuntimePlatform platform) {
    // Only the outer result of Run is tested: when it holds something, the inner optional is
    // returned as it is, even if that one is nullopt.
    if (auto patched = kPatchGetPlatformName.Run<std::optional<std::string>>(platform)) return *patched;
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "iOS";
        default:
            Logger::LogError("Error platform!!!");
            return std::nullopt;
    }
}

bool AssetBundleUtility::IsNameInsideRoot(std::string_view name) {
    if (auto patched = kPatchIsNameInsideRoot.Run<bool>(name)) return *patched;
    // AssetNameProblem describes what is wrong with a name, so an empty description means the name
    // is accepted. The empty name is let through first because it stands for the root itself.
    return name.empty() || eng::AssetNameProblem(name).empty();
}

std::string AssetBundleUtility::Join(const std::string& root, std::string_view assetPath) {
    // An empty name returns the root without a trailing slash. Testing it here keeps that valid
    // request apart from the refusal below, whose result is the empty string.
    if (assetPath.empty()) return root;
    if (!IsNameInsideRoot(assetPath)) {
        Logger::LogError("Refused a file name that reaches outside the bundle folder: {0} ({1})", assetPath,
                         eng::AssetNameProblem(assetPath));
        return {};
    }
    return root + "/" + std::string(assetPath);
}

std::string AssetBundleUtility::GetStreamingAssetsDataPath(std::string_view assetPath) {
    if (auto patched = kPatchGetStreamingAssetsDataPath.Run<std::string>(assetPath)) return *patched;
    const std::string root =
        eng::Engine::Get().App().InstalledContentPath() + "/" + AssetBundleConfig::AssetBundlesFolderName;
    return Join(root, assetPath);
}

std::string AssetBundleUtility::GetStreamingAssetsFilePath(std::string_view assetPath) {
    if (auto patched = kPatchGetStreamingAssetsFilePath.Run<std::string>(assetPath)) return *patched;
    return GetStreamingAssetsDataPath(assetPath);
}

std::string AssetBundleUtility::GetPersistentDataPath(std::string_view assetPath) {
    if (auto patched = kPatchGetPersistentDataPath.Run<std::string>(assetPath)) return *patched;
    const std::string root =
        eng::Engine::Get().App().PersistentDataPath() + "/" + AssetBundleConfig::AssetBundlesFolderName;
    return Join(root, assetPath);
}

std::string AssetBundleUtility::GetPersistentFilePath(std::string_view assetPath) {
    if (auto patched = kPatchGetPersistentFilePath.Run<std::string>(assetPath)) return *patched;
    const std::string path = GetPersistentDataPath(assetPath);
    return path.empty() ? std::string{} : "file://" + path;
}

bool AssetBundleUtility::CheckPersistentFileExsits(std::string_view filePath) {
    if (auto patched = kPatchCheckPersistentFileExsits.Run<bool>(filePath)) return *patched;
    const std::string path = GetPersistentDataPath(filePath);
    std::error_code ignored;
    // The error_code overload reports a failed lookup as false instead of throwing. An empty
    // filePath gives the root, which is a folder and not a regular file, so the answer is false
    // there too.
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

std::string AssetBundleUtility::GetAssetBundleFileUrl(std::string_view filePath) {
    if (auto patched = kPatchGetAssetBundleFileUrl.Run<std::string>(filePath)) return *patched;
    // A refused name fails the check, goes on to the installed branch, is refused there again and
    // comes back empty.
    return CheckPersistentFileExsits(filePath) ? GetPersistentFilePath(filePath) : GetStreamingAssetsFilePath(filePath);
}

std::optional<std::string> AssetBundleUtility::AssetBundlePathToAssetBundleName(std::string_view assetPath) {
    if (auto patched = kPatchAssetBundlePathToAssetBundleName.Run<std::optional<std::string>>(assetPath)) return *patched;
    if (assetPath.empty()) return std::nullopt;
    // Only a path starting with "Assets/" is shortened, so a package path and its full project
    // path give the same name. A project path outside the package folder is logged and kept whole,
    // and still gets a name.
    std::string name = assetPath.starts_with("Assets/") ? AssetsPathToPackagePath(assetPath) : std::string(assetPath);
    std::erase(name, ' ');
    std::replace(name.begin(), name.end(), '.', '_');
    // Appended after the dots are replaced, so the suffix keeps its own dot. For example,
    // "Assets/AssetsPackage/UI/Main Menu.prefab" becomes "UI/Main Menu.prefab", then
    // "UI/MainMenu_prefab", and ends as "ui/mainmenu_prefab.assetbundle"; slashes are kept.
    name += AssetBundleConfig::AssetBundleSuffix;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string AssetBundleUtility::PackagePathToAssetsPath(std::string_view assetPath) {
    if (auto patched = kPatchPackagePathToAssetsPath.Run<std::string>(assetPath)) return *patched;
    const std::string_view prefix = PackagePathPrefix;
    std::string path;
    path.reserve(prefix.size() + assetPath.size());
    return path.append(prefix).append(assetPath);
}

bool AssetBundleUtility::IsPackagePath(std::string_view assetPath) {
    if (auto patched = kPatchIsPackagePath.Run<bool>(assetPath)) return *patched;
    return assetPath.starts_with(PackagePathPrefix);
}

std::string AssetBundleUtility::AssetsPathToPackagePath(std::string_view assetPath) {
    if (auto patched = kPatchAssetsPathToPackagePath.Run<std::string>(assetPath)) return *patched;
    // Exactly the prefix is cut off, so "Assets/AssetsPackage/UI/A.prefab" gives "UI/A.prefab".
    // The prefix ends with a slash, so the result has no leading one.
    if (IsPackagePath(assetPath)) return std::string(assetPath.substr(std::string_view(PackagePathPrefix).size()));
    Logger::LogError("Asset path is not a package path! {0}", assetPath);
    return std::string(assetPath);
}

}  // namespace thimbra
