// AssetBundleManager on real bundle roots in temporary folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "src/assetbundles/AssetAsyncLoader.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "tests/src/assetbundles/BundleFiles.h"
#include "tests/src/assetbundles/ResourceWorld.h"

namespace thimbra {
namespace {

using test::BundleFiles;

// shared <- a, shared <- b; leaf and scenes stand alone. The map also lists an asset that bundle a lacks, and
// a bundle that has no file.
std::vector<BundleFiles::Bundle> Content() {
    // Each entry holds a bundle name, its assets as path, type and text, and the bundles it
    // depends on. Several tests rely on this shape: shared.assetbundle is the only dependency, and
    // two bundles name it.
    return {
        {"shared.assetbundle", {{"shared/white.txt", "text", "white"}}, {}},
        {"a.assetbundle", {{"a/one.txt", "text", "one"}, {"a/two.txt", "text", "two"}}, {"shared.assetbundle"}},
        {"b.assetbundle", {{"b/one.txt", "text", "b one"}}, {"shared.assetbundle"}},
        {"leaf.assetbundle", {{"leaf/x.txt", "text", "x"}}, {}},
        {"scenes/battle_scene.assetbundle",
         {{"scenes/battle.scene", "scene", R"({"scene": "Battle", "objects": [{"name": "BattleRoot"}]})"}},
         {}},
    };
}

// Every test starts from a freshly written root and an initialized manager. A fatal failure in
// SetUp makes gtest skip the test body, so the bodies can take both for granted.
class AssetBundleManagerTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        // The extra strings are map lines of the form "bundle,asset path". They give a/missing.txt
        // and ghost/x.txt an owner although no such asset or bundle file is written, which the
        // tests on missing content need.
        ASSERT_EQ(BundleFiles::WriteRoot(InstalledRoot(), Content(),
                                         {"a.assetbundle,a/missing.txt", "ghost.assetbundle,ghost/x.txt"}),
                  "");
        ASSERT_TRUE(Run(manager.Initialize()));
        // The streamed Errors()[0] is evaluated only when the assertion fails, so an empty list is
        // never indexed.
        ASSERT_TRUE(Errors().empty()) << Errors()[0];
    }

    // Loads one asset by package path and returns it (null when the load ends without one).
    std::shared_ptr<eng::Asset> LoadAsset(const std::string& path) {
        BaseAssetAsyncLoader* loader = manager.LoadAssetAsync(path, "text");
        EXPECT_NE(loader, nullptr);
        // A fatal ASSERT can't be used in a function that returns a value, so the null loader is
        // reported by EXPECT and then left by hand.
        if (!loader) return nullptr;
        EXPECT_TRUE(StepUntil([&] { return loader->IsDone(); }));
        // The asset is taken before Dispose, because a disposed loader goes back to a pool and may
        // be handed out for another load.
        std::shared_ptr<eng::Asset> asset = loader->asset;
        loader->Dispose();
        return asset;
    }
    static std::string TextOf(const std::shared_ptr<eng::Asset>& asset) {
        auto text = std::dynamic_pointer_cast<eng::TextAsset>(asset);
        return text ? std::string(text->Text()) : "<none>";
    }

    // This is the single process-wide instance, the same one that AsksInItsFrameStep reaches, not
    // an object owned by the fixture.
    AssetBundleManager& manager = AssetBundleManager::Instance();
};

TEST_F(AssetBundleManagerTest, InitializeReadsTheCataloguesAndMakesSharedDependenciesResident) {
    // Content() has five bundles, so the manifest holds one more than that. Adding a bundle there
    // changes this number and the one in the cleanup test.
    EXPECT_EQ(manager.curManifest().Length(), 6u);
    std::optional<std::string> bundle, asset;
    EXPECT_TRUE(manager.MapAssetPath("a/two.txt", bundle, asset));
    EXPECT_EQ(bundle, "a.assetbundle");
    // Both a and b depend on shared, so it is resident. The bundles in the loop below are nobody's
    // dependency in Content().
    EXPECT_TRUE(manager.IsAssetBundleResident("shared.assetbundle"));
    for (const char* name : {"a.assetbundle", "b.assetbundle", "leaf.assetbundle", "assetsmap_bytes.assetbundle"}) {
        EXPECT_FALSE(manager.IsAssetBundleResident(name)) << name;
    }
    EXPECT_FALSE(manager.IsAssetBundleLoaded("AssetBundles"));
    EXPECT_FALSE(manager.IsAssetBundleLoaded("assetsmap_bytes.assetbundle"));
    EXPECT_FALSE(manager.IsProcessRunning());
}

TEST_F(AssetBundleManagerTest, ALeafBundleIsUnloadedAfterItsLoadWhileItsAssetsStayCached) {
    std::shared_ptr<eng::Asset> one = LoadAsset("a/one.txt");
    EXPECT_EQ(TextOf(one), "one");
    EXPECT_FALSE(manager.IsAssetBundleLoaded("a.assetbundle"));
    EXPECT_TRUE(manager.IsAssetBundleLoaded("shared.assetbundle")) << "shared dependencies stay loaded";
    EXPECT_EQ(manager.GetReferenceCount("a.assetbundle"), 0);
    // Both counts are back at 0, yet only a was unloaded. What keeps shared loaded is its
    // residency, not a leftover reference.
    EXPECT_EQ(manager.GetReferenceCount("shared.assetbundle"), 0);
    EXPECT_TRUE(manager.IsAssetLoaded("a/two.txt")) << "a load caches every asset of its bundle";
    EXPECT_FALSE(one->IsReleased());
    EXPECT_EQ(TextOf(manager.GetAssetCache("a/two.txt")), "two");

    // Answered from the cache: done at once, without touching a bundle.
    BaseAssetAsyncLoader* cached = manager.LoadAssetAsync("a/two.txt");
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->IsDone());
    EXPECT_EQ(TextOf(cached->asset), "two");
    EXPECT_TRUE(manager.QueuedRequests().empty());
    cached->Dispose();

    // The second user of shared loads while that bundle is already in memory, which covers a load
    // whose dependency needs no new request.
    EXPECT_EQ(TextOf(LoadAsset("b/one.txt")), "b one");
    EXPECT_TRUE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AssetBundleManagerTest, MissingAssetsAndUnknownPaths) {
    EXPECT_EQ(LoadAsset("a/missing.txt"), nullptr);
    // IsAssetLoaded tells whether the path has been settled, not whether an asset exists: here it
    // is true while the load gave null.
    EXPECT_TRUE(manager.IsAssetLoaded("a/missing.txt")) << "cached as missing";
    EXPECT_TRUE(Errors().empty());
    // A path that the map doesn't know gives no loader at all, unlike a/missing.txt, whose loader
    // finishes with a null asset. LoadAsset can't be used here, as it expects a loader.
    EXPECT_EQ(manager.LoadAssetAsync("nowhere/x.txt"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"No assetbundle at asset path :nowhere/x.txt"});
}

TEST_F(AssetBundleManagerTest, AFailedBundleRequestEndsTheLoadsWaitingForIt) {
    // An asset load and a bundle load both wait for the same bundle, whose file doesn't exist.
    // Both have to finish with null, or a caller polling IsDone would wait forever.
    BaseAssetAsyncLoader* first = manager.LoadAssetAsync("ghost/x.txt");
    BaseAssetBundleAsyncLoader* second = manager.LoadAssetBundleAsync("ghost.assetbundle");
    ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_EQ(first->asset, nullptr);
    EXPECT_EQ(second->assetbundle, nullptr);
    ASSERT_EQ(Errors().size(), 1u) << "the failure is logged once, by the request";
    EXPECT_NE(Errors()[0].find("ghost.assetbundle"), std::string::npos) << Errors()[0];
    EXPECT_FALSE(manager.IsAssetBundleLoaded("ghost.assetbundle"));
    EXPECT_EQ(manager.GetReferenceCount("ghost.assetbundle"), 0);
    first->Dispose();
    second->Dispose();
    // The manager must be idle before the file appears, so that the load below is a new attempt
    // and not the tail of the failed one.
    ASSERT_TRUE(StepUntil([&] { return !manager.IsProcessRunning(); }));

    // The name stays loadable: once the file exists, a new load succeeds.
    BundleFiles::Bundle ghost{"ghost.assetbundle", {{"ghost/x.txt", "text", "boo"}}, {}};
    dir.Write("persistent/AssetBundles/ghost.assetbundle", BundleFiles::BundleBytes(ghost));
    EXPECT_EQ(TextOf(LoadAsset("ghost/x.txt")), "boo");
}

TEST_F(AssetBundleManagerTest, ADamagedBundleFileIsAnErrorNamingTheFile) {
    // The intact leaf bundle stays in the installed root. The persistent copy takes precedence,
    // and the error must name that path rather than the installed one.
    dir.Write("persistent/AssetBundles/leaf.assetbundle", "THBN\x01\x00 truncated");
    EXPECT_EQ(LoadAsset("leaf/x.txt"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(PersistentRoot() + "/leaf.assetbundle"), std::string::npos) << Errors()[0];
}

TEST_F(AssetBundleManagerTest, AtMostFiveRequestsAreInFlightOldestFirst) {
    std::vector<BundleFiles::Bundle> many;
    // With neither assets nor dependencies, each load needs just its own bundle request, so ten
    // loads mean ten requests.
    for (int i = 0; i < 10; ++i) many.push_back({"n" + std::to_string(i) + ".assetbundle", {}, {}});
    ASSERT_EQ(BundleFiles::WriteRoot(InstalledRoot(), many), "");
    // The second Initialize replaces the catalogue read in SetUp by the one that lists n0 to n9.
    ASSERT_TRUE(Run(manager.Initialize()));
    std::vector<BaseAssetBundleAsyncLoader*> loaders;
    for (const auto& bundle : many) loaders.push_back(manager.LoadAssetBundleAsync(bundle.name));
    // Loading only queues a request; nothing starts before a frame is stepped.
    EXPECT_EQ(manager.QueuedRequests().size(), 10u);
    EXPECT_TRUE(manager.InFlightRequests().empty());
    EXPECT_FALSE(manager.IsProcessRunning() && manager.InFlightRequests().size() > 0);

    StepFrames(1);
    auto inFlightNames = [&] {
        std::vector<std::string> names;
        for (const ResourceWebRequester* request : manager.InFlightRequests())
            names.push_back(request->assetbundleName);
        // Sorting makes the check independent of the order within the in-flight list. Single-digit
        // names sort the same way as text and as numbers.
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(inFlightNames(), (std::vector<std::string>{"n0.assetbundle", "n1.assetbundle", "n2.assetbundle",
                                                         "n3.assetbundle", "n4.assetbundle"}));
    EXPECT_EQ(manager.QueuedRequests().front()->assetbundleName, "n5.assetbundle");
    std::size_t mostInFlight = 0;
    ASSERT_TRUE(StepUntil([&] {
        // The peak is sampled whenever the condition is evaluated, so a sixth request slipping in
        // while the queue drains from n5 on would show up in the check for 5.
        mostInFlight = std::max(mostInFlight, manager.InFlightRequests().size());
        return std::all_of(loaders.begin(), loaders.end(), [](auto* loader) { return loader->IsDone(); });
    }));
    EXPECT_EQ(mostInFlight, 5u);
    for (auto* loader : loaders) {
        EXPECT_TRUE(loader->assetbundle) << loader->assetbundleName;
        loader->Dispose();
    }
}

// Asks for a file in its first frame step, as the updater asks for its downloads.
struct AsksInItsFrameStep : eng::Component {
    void OnFrame() override {
        // OnFrame runs again in later frames; the null check keeps it to one request, which the
        // test later disposes.
        if (!request) request = AssetBundleManager::Instance().RequestAssetFileAsync(AssetBundleManager::ManifestBundleName);
    }
    ResourceWebRequester* request = nullptr;
};

TEST_F(AssetBundleManagerTest, ARequestQueuedDuringAFrameStartsInThatFrame) {
    auto& asker = Spawn("asker").AddComponent<AsksInItsFrameStep>();
    StepFrames(1);
    ASSERT_NE(asker.request, nullptr);
    // A single frame was stepped, so the request was both queued by the component and started
    // within it. If the manager took up its queue before the components ran, the request would
    // still be waiting here.
    EXPECT_TRUE(manager.QueuedRequests().empty());
    EXPECT_EQ(manager.InFlightRequests(), std::vector<ResourceWebRequester*>{asker.request});
    ASSERT_TRUE(StepUntil([&] { return asker.request->IsDone(); }));
    EXPECT_EQ(asker.request->error(), "");
    EXPECT_FALSE(asker.request->bytes()->empty());
    asker.request->Dispose();
}

TEST_F(AssetBundleManagerTest, ALoaderForACachedBundleFinishesOnItsFirstStep) {
    BaseAssetBundleAsyncLoader* warm = manager.LoadAssetBundleAsync("shared.assetbundle");
    ASSERT_TRUE(StepUntil([&] { return warm->IsDone(); }));
    warm->Dispose();
    ASSERT_TRUE(manager.IsAssetBundleLoaded("shared.assetbundle"));

    // The cast to the concrete type gives access to waitingList, which is empty because the bundle
    // is already loaded and there is nothing to wait for.
    auto* loader = static_cast<AssetBundleAsyncLoader*>(manager.LoadAssetBundleAsync("shared.assetbundle"));
    EXPECT_TRUE(loader->waitingList.empty());
    // Progress stays just below 1 until the loader has been stepped, even with nothing left to
    // load, so a full value goes together with IsDone.
    EXPECT_FLOAT_EQ(loader->Progress(), 0.99f);
    EXPECT_FALSE(loader->IsDone());
    StepFrames(1);
    EXPECT_TRUE(loader->IsDone());
    EXPECT_EQ(loader->Progress(), 1.0f);
    EXPECT_TRUE(loader->assetbundle);
    loader->Dispose();
}

TEST_F(AssetBundleManagerTest, LoadingASceneBundleOpensItsFirstScene) {
    BaseAssetBundleAsyncLoader* loader = manager.LoadAssetBundleAsync("scenes/battle_scene.assetbundle");
    ASSERT_TRUE(StepUntil([&] { return loader->IsDone(); }));
    // The scene is found by the lower-case name from its asset path, scenes/battle.scene, while
    // its JSON says "Battle".
    eng::Scene* scene = GetEngine().FindScene("battle");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->RootObjects().size(), 1u);
    EXPECT_NE(&GetEngine().ActiveScene(), scene) << "opened additively";
    loader->Dispose();
}

TEST_F(AssetBundleManagerTest, ReferenceCountsAndUnloading) {
    // Decreasing an unknown name returns -1 but stores nothing: the count read next is 0, and a
    // later increase would start at 1.
    EXPECT_EQ(manager.DecreaseReferenceCount("nothing"), -1);
    EXPECT_EQ(manager.GetReferenceCount("nothing"), 0);
    EXPECT_EQ(manager.IncreaseReferenceCount("x"), 1);
    EXPECT_EQ(manager.IncreaseReferenceCount("x"), 2);
    EXPECT_EQ(manager.DecreaseReferenceCount("x"), 1);
    EXPECT_EQ(manager.DecreaseReferenceCount("x"), 0);
    EXPECT_EQ(manager.GetReferenceCount("x"), 0);

    // The test holds on to the asset so that its released state can still be read once the bundle
    // is gone.
    std::shared_ptr<eng::Asset> white = LoadAsset("shared/white.txt");
    ASSERT_TRUE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    // This reference stands for a user of the bundle. With the count at 1 the unload is refused;
    // the identical call succeeds further down, once the count is back at 0.
    manager.IncreaseReferenceCount("shared.assetbundle");
    EXPECT_FALSE(manager.UnloadUnusedAssetBundle("shared.assetbundle", true, false));
    EXPECT_TRUE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    manager.DecreaseReferenceCount("shared.assetbundle");
    EXPECT_FALSE(manager.UnloadAssetBundle("shared.assetbundle", false, true, false)) << "resident";
    EXPECT_TRUE(manager.UnloadUnusedAssetBundle("shared.assetbundle", true, false));
    EXPECT_FALSE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    EXPECT_TRUE(white->IsReleased()) << "unloaded with its assets";
}

TEST_F(AssetBundleManagerTest, UnusedResidentBundlesCanBeReleasedTogether) {
    LoadAsset("a/one.txt");
    ASSERT_TRUE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    // The result is the number of bundles unloaded. Bundle a already went at the end of its load,
    // so only shared is left to count, and a second call finds none.
    EXPECT_EQ(manager.UnloadAllUnusedResidentAssetBundles(false, false), 1);
    EXPECT_FALSE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    // Residency belongs to the name and outlives the unloading; only Cleanup is seen to clear it.
    EXPECT_TRUE(manager.IsAssetBundleResident("shared.assetbundle"));
    EXPECT_EQ(manager.UnloadAllUnusedResidentAssetBundles(false, false), 0);
}

TEST_F(AssetBundleManagerTest, FileRequestsFollowTheLookupRuleUnlessInstalledOnlyIsAsked) {
    // The two roots hold different text under one name, so the text read tells which copy was
    // served.
    dir.Write("data/installed/AssetBundles/res_version.bytes", "1.0.0");
    dir.Write("persistent/AssetBundles/res_version.bytes", "1.0.7");
    auto read = [&](ResourceWebRequester* request) {
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
        // The text is copied into a string of its own before the request is disposed.
        std::string text(request->text().value_or("<none>"));
        request->Dispose();
        return text;
    };
    EXPECT_EQ(read(manager.RequestAssetFileAsync("res_version.bytes", true)), "1.0.0");
    EXPECT_EQ(read(manager.RequestAssetFileAsync("res_version.bytes")), "1.0.7");
}

TEST_F(AssetBundleManagerTest, DownloadsNeedTheAddressAndASafeName) {
    EXPECT_EQ(manager.DownloadAssetBundleAsync("a.assetbundle"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"You should set download url first!!!"});
    manager.SetDownloadUrl("http://127.0.0.1:1/AssetBundles/");
    // The address is set by now, so this refusal is due to the name alone, which would climb out
    // of the bundle folder. Errors() accumulates, hence two entries in the next check.
    EXPECT_EQ(manager.DownloadAssetFileAsync("../secret", false), nullptr);
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(AssetBundleManagerTest, CleanupWaitsAndEmptiesTheCaches) {
    LoadAsset("a/one.txt");
    // The load is left running and undisposed on purpose: Cleanup has to wait for it to finish,
    // but not for its owner to dispose it.
    BaseAssetBundleAsyncLoader* pending = manager.LoadAssetBundleAsync("leaf.assetbundle");
    ASSERT_TRUE(Run(manager.Cleanup()));
    EXPECT_TRUE(pending->IsDone()) << "cleanup waited for the running load";
    EXPECT_FALSE(manager.IsAssetLoaded("a/one.txt"));
    EXPECT_FALSE(manager.IsAssetBundleLoaded("shared.assetbundle"));
    EXPECT_FALSE(manager.IsAssetBundleResident("shared.assetbundle"));
    EXPECT_EQ(manager.curManifest().Length(), 6u) << "the manifest stays until the next Initialize";
    pending->Dispose();
}

TEST_F(AssetBundleManagerTest, AssetLoadersArePooled) {
    BaseAssetAsyncLoader* first = manager.LoadAssetAsync("a/one.txt");
    ASSERT_TRUE(StepUntil([&] { return first->IsDone(); }));
    // The number is copied before Dispose, since first and second turn out to be the same object
    // and comparing them afterwards would prove nothing.
    const int sequence = static_cast<AssetAsyncLoader*>(first)->Sequence;
    first->Dispose();
    BaseAssetAsyncLoader* second = manager.LoadAssetAsync("a/one.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(static_cast<AssetAsyncLoader*>(second)->Sequence, sequence);
    second->Dispose();
}

}  // namespace
}  // namespace thimbra
