/*
 * Checks how asset paths become bundle names, how package paths and project paths convert into
 * each other, and where a bundle file is looked for. The naming tests call static functions on
 * plain strings. The location tests run on the resource fixture, whose temporary folders take the
 * place of the application's data folders, so they can create and remove real files. Errors
 * collect in the logger's shared list, so a test resets it before checking what a call logged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "src/assetbundles/AssetBundleUtility.h"
#include "tests/src/assetbundles/ResourceWorld.h"

namespace thimbra {
namespace {

TEST(AssetBundleNamingTest, NamingRule) {
    // The first case shows the whole rule: letters become lower case, the space is dropped, each
    // dot becomes an underscore and the suffix is added, while slashes stay. The third and fourth
    // show that the package folder prefix is cut off first, so "Assets/AssetsPackage/Lua" and
    // "lua" share one bundle name.
    const std::pair<const char*, const char*> cases[] = {
        {"Effect/My Fx.v2.mat", "effect/myfx_v2_mat.assetbundle"},
        {"lua", "lua.assetbundle"},
        {"Assets/AssetsPackage/Lua", "lua.assetbundle"},
        {"Assets/AssetsPackage/AssetsMap.bytes", "assetsmap_bytes.assetbundle"},
        {"ui/prefabs/view/ui_launch.prefab", "ui/prefabs/view/ui_launch_prefab.assetbundle"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(AssetBundleUtility::AssetBundlePathToAssetBundleName(path), name);
    EXPECT_FALSE(AssetBundleUtility::AssetBundlePathToAssetBundleName(""));
}

TEST(AssetBundleNamingTest, PackageAndProjectPaths) {
    EXPECT_EQ(AssetBundleUtility::PackagePathToAssetsPath("ui/a.prefab"), "Assets/AssetsPackage/ui/a.prefab");
    EXPECT_TRUE(AssetBundleUtility::IsPackagePath("Assets/AssetsPackage/ui/a.prefab"));
    EXPECT_FALSE(AssetBundleUtility::IsPackagePath("Assets/Other/a.prefab"));
    EXPECT_EQ(AssetBundleUtility::AssetsPathToPackagePath("Assets/AssetsPackage/ui/a.prefab"), "ui/a.prefab");
    Logger::ResetState();
    // A path outside the package folder comes back unchanged and is logged, so the return value
    // alone does not tell a caller that the conversion failed.
    EXPECT_EQ(AssetBundleUtility::AssetsPathToPackagePath("Assets/Other/a.prefab"), "Assets/Other/a.prefab");
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{"Asset path is not a package path! Assets/Other/a.prefab"});
    EXPECT_EQ(AssetBundleUtility::GetPlatformName(RuntimePlatform::Android), "Android");
    EXPECT_EQ(AssetBundleUtility::GetPlatformName(RuntimePlatform::IPhonePlayer), "iOS");
    EXPECT_FALSE(AssetBundleUtility::GetPlatformName(RuntimePlatform::LinuxPlayer));
}

using BundleLocationTest = test::ResourceWorld;

TEST_F(BundleLocationTest, RootsComeFromTheApplicationFolders) {
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath(), PersistentRoot());
    // An empty name means the root itself, without a trailing slash.
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath(""), PersistentRoot());
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath("lua.assetbundle"), PersistentRoot() + "/lua.assetbundle");
    EXPECT_EQ(AssetBundleUtility::GetPersistentFilePath("x"), "file://" + PersistentRoot() + "/x");
    EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsDataPath("x"), InstalledRoot() + "/x");
    EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsFilePath("x"), InstalledRoot() + "/x");
}

TEST_F(BundleLocationTest, ThePersistentCopyWinsWhileItExists) {
    dir.Write("data/installed/AssetBundles/lua.assetbundle", "installed");
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lua.assetbundle"), InstalledRoot() + "/lua.assetbundle");
    dir.Write("persistent/AssetBundles/lua.assetbundle", "downloaded");
    EXPECT_TRUE(AssetBundleUtility::CheckPersistentFileExsits("lua.assetbundle"));
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lua.assetbundle"),
              "file://" + PersistentRoot() + "/lua.assetbundle");
    // The choice is made again on every call: once the persistent copy is gone, the same name
    // resolves to the installed file.
    std::filesystem::remove(PersistentRoot() + "/lua.assetbundle");
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lua.assetbundle"), InstalledRoot() + "/lua.assetbundle");
}

TEST_F(BundleLocationTest, NamesThatLeaveTheRootAreRefused) {
    // "a/../../b" starts inside the root, but its second ".." climbs above it, so looking only at
    // the start of a name would not catch it.
    for (const char* name : {"../outside.assetbundle", "/etc/passwd", "a/../../b", "a\\b", "bad\nname"}) {
        Logger::ResetState();
        EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath(name), "") << name;
        EXPECT_EQ(AssetBundleUtility::GetPersistentFilePath(name), "") << name;
        EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsFilePath(name), "") << name;
        EXPECT_FALSE(AssetBundleUtility::CheckPersistentFileExsits(name)) << name;
        EXPECT_FALSE(Logger::ErrorList().empty()) << name;
    }
}

}  // namespace
}  // namespace thimbra
