// The asset-path map and the manifest.

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/ManifestCatalogue.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/assetbundles/Manifest.h"
#include "src/base/GameUtility.h"
#include "tests/src/assetbundles/ResourceWorld.h"

namespace thimbra {
namespace {

// GoogleTest builds a new fixture for every test, so each starts with an unused map. The logger's
// list outlives the fixture and has to be cleared by hand.
class AssetsPathMappingTest : public ::testing::Test {
protected:
    void SetUp() override { Logger::ResetState(); }
    AssetsPathMapping map;
};

TEST_F(AssetsPathMappingTest, NamesOfTheMapItself) {
    EXPECT_EQ(map.AssetName, "Assets/AssetsPackage/AssetsMap.bytes");
    EXPECT_EQ(map.AssetbundleName, "assetsmap_bytes.assetbundle");
}

TEST_F(AssetsPathMappingTest, ParsesLinesWithEitherLineEnd) {
    // The input mixes both line ends, a third field that is ignored, and a blank last line that
    // must not count as malformed.
    map.Initialize(
        "ui/a_prefab.assetbundle,ui/a.prefab,ignored\r\n"
        "lua.assetbundle,Lua/Main.lua.bytes\r\n"
        "lua.assetbundle,Lua/GameMain.lua.bytes\n\n");
    // The old values show that a lookup overwrites both outputs: a hit fills them, and a miss
    // clears them instead of leaving the previous result behind.
    std::optional<std::string> bundle = "stale", asset = "stale";
    ASSERT_TRUE(map.MapAssetPath("ui/a.prefab", bundle, asset));
    EXPECT_EQ(bundle, "ui/a_prefab.assetbundle");
    EXPECT_EQ(asset, "ui/a.prefab");
    EXPECT_FALSE(map.MapAssetPath("ui/missing.prefab", bundle, asset));
    EXPECT_EQ(bundle, std::nullopt);
    EXPECT_EQ(asset, std::nullopt);
    EXPECT_EQ(map.GetAllAssetNames("lua.assetbundle"),
              (std::vector<std::string>{"Lua/Main.lua.bytes", "Lua/GameMain.lua.bytes"}));
    EXPECT_TRUE(map.GetAllAssetNames("other.assetbundle").empty());
    EXPECT_EQ(map.GetAssetBundleName("Lua/Main.lua.bytes"), "lua.assetbundle");
    EXPECT_EQ(map.GetAssetBundleName("nothing"), std::nullopt);
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(AssetsPathMappingTest, MalformedLinesAreLoggedAndSkipped) {
    // Four lines give two errors: the first has no separator and the third repeats x.txt. The last
    // line, a lone comma with both fields empty, is dropped without a message.
    map.Initialize("no separator here\nb.assetbundle,x.txt\nc.assetbundle,x.txt\n,\n");
    std::optional<std::string> bundle, asset;
    ASSERT_TRUE(map.MapAssetPath("x.txt", bundle, asset));
    EXPECT_EQ(bundle, "b.assetbundle") << "a second listing of a path does not replace the first";
    ASSERT_EQ(Logger::ErrorList().size(), 2u);
    EXPECT_EQ(Logger::ErrorList()[0], "splitArr length < 2 : no separator here");
    EXPECT_NE(Logger::ErrorList()[1].find("c.assetbundle,x.txt"), std::string::npos);
    // The rejected line leaves no trace in the reverse lookup either, so both directions of the
    // map agree.
    EXPECT_TRUE(map.GetAllAssetNames("c.assetbundle").empty());
}

TEST_F(AssetsPathMappingTest, AnEmptyMapIsLogged) {
    map.Initialize("");
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{"ResourceNameMap empty!!"});
}

// A manifest read from a real manifest bundle holding the given bundles and hashes.
Manifest ManifestOf(const std::vector<std::pair<std::string, std::string>>& bundles) {
    // The content string is only hashed, never stored, so giving a name another string is enough
    // to make it look like a changed bundle. Dependencies are computed before the catalogue is
    // written into the bundle.
    eng::ManifestCatalogue catalogue;
    for (const auto& [name, content] : bundles) {
        EXPECT_TRUE(catalogue.AddBundle(name, eng::ContentHash::OfBytes(content), {}));
    }
    EXPECT_TRUE(catalogue.ComputeAllDependencies());
    eng::BundleWriter writer;
    EXPECT_TRUE(catalogue.AddToBundle(writer));
    auto bundle = eng::AssetBundle::LoadFromMemory(writer.Serialize(), "AssetBundles", nullptr);
    Manifest manifest;
    manifest.LoadFromAssetbundle(bundle.get());
    // The local bundle handle ends here while callers go on using the manifest, so the manifest
    // must not rely on the caller keeping the bundle.
    return manifest;
}

// The comparison runs one way, from the local manifest to the server's. A bundle found only
// locally, such as "gone", is not reported, and the result follows the server's list. An empty
// local manifest therefore reports every server bundle, and an empty server manifest reports none.
TEST(ManifestTest, CompareToListsNewAndChangedBundlesOfTheServer) {
    const Manifest local = ManifestOf({{"a", "1"}, {"b", "2"}, {"gone", "3"}});
    EXPECT_TRUE(local.CompareTo(ManifestOf({{"a", "1"}, {"b", "2"}, {"gone", "3"}})).empty());
    EXPECT_EQ(local.CompareTo(ManifestOf({{"a", "1"}, {"b", "changed"}})), std::vector<std::string>{"b"});
    EXPECT_EQ(local.CompareTo(ManifestOf({{"new", "9"}, {"a", "1"}, {"b", "2"}})), std::vector<std::string>{"new"});
    EXPECT_EQ(Manifest().CompareTo(ManifestOf({{"a", "1"}, {"b", "2"}})), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(local.CompareTo(Manifest()).empty());
}

TEST(ManifestTest, WithoutACatalogueItIsEmpty) {
    // This test has no fixture to clear the log, so it does so itself before expecting an exact
    // list.
    Logger::ResetState();
    Manifest manifest;
    manifest.LoadFromAssetbundle(nullptr);
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{"Manifest LoadFromAssetbundle assetbundle null!"});
    EXPECT_EQ(manifest.AssetbundleName, "AssetBundles");
    EXPECT_EQ(manifest.Length(), 0u);
    EXPECT_TRUE(manifest.GetAssetBundleHash("a").IsZero());
    EXPECT_TRUE(manifest.GetAllAssetBundleNames().empty());
    EXPECT_TRUE(manifest.GetAllDependencies("a").empty());

    // A bundle that opens correctly but holds no catalogue leaves the manifest unloaded, just as a
    // null bundle does.
    eng::BundleWriter noCatalogue;
    EXPECT_TRUE(noCatalogue.AddEntry("other", "text", "x"));
    auto bundle = eng::AssetBundle::LoadFromMemory(noCatalogue.Serialize(), "AssetBundles", nullptr);
    manifest.LoadFromAssetbundle(bundle.get());
    EXPECT_FALSE(manifest.IsLoaded());
}

using ManifestCacheTest = test::ResourceWorld;

TEST_F(ManifestCacheTest, SavedBytesGoToThePersistentRoot) {
    Manifest manifest;
    // With no bytes saved yet, the call must not create a file, since an empty one would look like
    // a stored manifest. The read that follows returns no value because the file does not exist.
    manifest.SaveToDiskCahce();
    EXPECT_FALSE(GameUtility::SafeReadAllBytes(PersistentRoot() + "/AssetBundles"));
    manifest.SaveBytes("manifest bundle bytes");
    manifest.SaveToDiskCahce();
    EXPECT_EQ(GameUtility::SafeReadAllBytes(PersistentRoot() + "/AssetBundles"), "manifest bundle bytes");
}

}  // namespace
}  // namespace thimbra
