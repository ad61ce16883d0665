#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thimbra {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

// Where bundles live and what they are called. Two roots of the same flat shape: the installed root
// ("<installed content>/AssetBundles", read-only) and the persistent root ("<persistent data>/AssetBundles",
// written by the hot update). A persistent copy of a file wins over the installed one.
//
// Every name joined onto a root comes from the content or a server, so it is checked first: a name that could
// reach outside the root (absolute, "..", backslashes, control characters) is refused with a logged error and
// yields an empty path, which every reader and writer treats as "no file".
class AssetBundleUtility {
public:
    static constexpr const char* PackagePathPrefix = "Assets/AssetsPackage/";

    // "Android", "iOS"; any other platform logs "Error platform!!!" and gives nullopt.
    static std::optional<std::string> GetPlatformName(RuntimePlatform platform);

    static std::string GetStreamingAssetsDataPath(std::string_view assetPath = {});
    // What a request reads an installed file by (the same path).
    static std::string GetStreamingAssetsFilePath(std::string_view assetPath = {});
    // The persistent root itself for an empty argument.
    static std::string GetPersistentDataPath(std::string_view assetPath = {});
    // "file://" + GetPersistentDataPath(assetPath).
    static std::string GetPersistentFilePath(std::string_view assetPath = {});
    static bool CheckPersistentFileExsits(std::string_view filePath);
    // The persistent copy's URL if it exists, else the installed path.
    static std::string GetAssetBundleFileUrl(std::string_view filePath);

    // The bundle file name for a package or project path: spaces removed, "." made "_", ".assetbundle"
    // appended, lower-cased. Nullopt for an empty path.
    static std::optional<std::string> AssetBundlePathToAssetBundleName(std::string_view assetPath);
    static std::string PackagePathToAssetsPath(std::string_view assetPath);
    static bool IsPackagePath(std::string_view assetPath);
    // The part after "Assets/AssetsPackage/"; any other path logs "Asset path is not a package path! " + path
    // and is returned unchanged.
    static std::string AssetsPathToPackagePath(std::string_view assetPath);

    // Whether `name` may be joined onto a root folder (see above). An empty name is the root itself.
    static bool IsNameInsideRoot(std::string_view name);

private:
    static std::string Join(const std::string& root, std::string_view assetPath);
};

}  // namespace thimbra
