// The launch and update flow in one process: bundles built by the bundler from the demo project (with five more
// bundles that change), served by an HTTP server on 127.0.0.1 that can hold bundle answers back or fail them.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ManifestAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/java/JavaBridge.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/base/CustomDataStructHelper.h"
#include "src/launch/GameLaunch.h"
#include "src/launch/GameScripting.h"
#include "src/base/Logger.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/PlatformBindings.h"
#include "src/platform/PushNotification.h"
#include "src/platform/RewardedVideo.h"
#include "src/platform/java_contract/SimulatedDevice.h"
#include "src/scripting/LuaManager.h"
#include "src/update/flow/AssetbundleUpdater.h"
#include "src/update/flow/UpdateFiles.h"
#include "src/update/ManifestSignature.h"
#include "src/update/UINoticeTip.h"
#include "src/base/URLSetting.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"
#include "tools/bundler/BundleBuilder.h"
#include "tools/bundler/BundleRules.h"
#include "tools/bundler/ContentProject.h"

namespace thimbra {
namespace {

namespace fs = std::filesystem;

// Together with the two bundles that the demo's own update changes, these make seven: more than
// the five that download at once, so two are left waiting.
constexpr int kExtraBundles = 5;

// The demo project plus five folders of one text file each, changed in the server version.
struct Content {
    // The bundles shipped with the application; its parent folders form the engine's data path in
    // StartEngine.
    fs::path installedRoot;
    fs::path serverRoot;
    // The private key signs the server's manifest and the public one is given to the updater, so a
    // test can replace the manifest and sign it again.
    ManifestSignature::KeyPair keys;
};

// Builds the same project twice, first alone as version 1.0.0 and then with the overlay on top as
// 1.0.1. The two sets of bundles differ only where the overlay changes something. The work happens
// on copies inside the given folder, so the demo content itself stays untouched.
Content BuildContent(const fs::path& folder) {
    const fs::path demo = fs::path(std::getenv("THIMBRA_SOURCE_DIR")) / "content" / "demo";
    const fs::path project = folder / "project";
    const fs::path overlay = folder / "overlay";
    fs::copy(demo, project, fs::copy_options::recursive);
    fs::copy(demo / "update", overlay, fs::copy_options::recursive);
    std::string rules = test::TempDir::Read(demo / "bundle_rules.json");
    for (int i = 0; i < kExtraBundles; ++i) {
        const std::string name = "extra/b" + std::to_string(i);
        test::TempDir::WriteTo(project / "Assets/AssetsPackage" / name / "note.txt", "installed " + name);
        test::TempDir::WriteTo(overlay / "Assets/AssetsPackage" / name / "note.txt", "server " + name);
        // Adds each new folder to the rules by replacing the six characters of "Lua", (quotes and
        // comma included) with the same text and the new name after it. The text found stays in
        // place, so the next round finds it again. If the demo's rules no longer contain it in
        // this form, replace throws.
        rules.replace(rules.find("\"Lua\","), 6, "\"Lua\", \"" + name + "\",");
    }
    test::TempDir::WriteTo(folder / "rules.json", rules);

    Content content{folder / "app" / "installed" / "AssetBundles", folder / "server" / "AssetBundles", {}};
    std::string error;
    const auto parsedRules = bundler::BundleRules::LoadFile((folder / "rules.json").string(), error);
    EXPECT_TRUE(parsedRules) << error;
    // The scripts are built with the key that LuaManager hands out, so the launched game can read
    // them.
    bundler::BundlerSettings settings{LuaManager::luaKey(), "1.0.0", "1.0.0", "1.0.1", "Test"};
    const auto installed = bundler::ContentProject::Scan(project, {}, *parsedRules, settings.scriptKey, error);
    // The && keeps an empty scan result from being dereferenced; the scan's error is then the one
    // printed.
    EXPECT_TRUE(installed &&
                bundler::BundleBuilder::Build(*installed, settings, "1.0.0", content.installedRoot, false, error))
        << error;
    const auto server = bundler::ContentProject::Scan(project, overlay, *parsedRules, settings.scriptKey, error);
    EXPECT_TRUE(server && bundler::BundleBuilder::Build(*server, settings, "1.0.1", content.serverRoot, true, error))
        << error;
    content.keys = *ManifestSignature::GenerateKeyPair();
    return content;
}

// Signs the manifest bytes as they are on disk now. Any test that changes the server's manifest
// has to call this again before Launch, or the old signature no longer fits.
void SignManifest(const Content& content) {
    std::string error;
    const auto signature =
        ManifestSignature::Sign(test::TempDir::Read(content.serverRoot / "AssetBundles"), content.keys.privateKeyPem, error);
    ASSERT_TRUE(signature) << error;
    test::TempDir::WriteTo(content.serverRoot / ManifestSignature::kSignatureFileName, *signature);
}

// The start-up URL list and the server folder. Bundle answers wait while the gate is closed; `fault` may
// answer a request instead (true: answered).
class TestServer {
public:
    // The routes are set before the thread starts to listen. Binding happens here and not in the
    // thread, so the port is known, and BaseUrl valid, as soon as the constructor returns.
    explicit TestServer(fs::path root) : root_(std::move(root)) {
        server_.Get(R"(/thimbra/release/AssetBundleServerUrl\.txt)",
                    [this](const httplib::Request&, httplib::Response& r) {
                        // Put together for each request, because the port is not yet known when
                        // the route is registered.
                        r.set_content(R"({"NeedVersion": "1.0.0", "Url": ")" + BaseUrl() + R"(/"})", "text/plain");
                    });
        server_.Get(R"(/AssetBundles/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request.matches[1], response);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The gate opens first so that held answers can finish; otherwise stopping could wait for them
    // until their 20 seconds run out. Only then is the server stopped and its thread joined.
    ~TestServer() {
        OpenGate();
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void CloseGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = false;
    }
    void OpenGate() {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        // Notified after the lock is released, so that the woken handlers can take it at once.
        opened_.notify_all();
    }
    void SetFault(std::function<bool(const std::string&, httplib::Response&)> fault) {
        std::lock_guard lock(mutex_);
        fault_ = std::move(fault);
    }

private:
    void Answer(const std::string& name, httplib::Response& response) {
        // Handlers run on the server's threads, while the test changes the gate and the fault from
        // its own. The lock is also held while the fault runs, so a fault must not call OpenGate,
        // CloseGate or SetFault, which would block on the same mutex.
        std::unique_lock lock(mutex_);
        // Asked before the gate, so a chosen bundle can fail while the others are still held back.
        if (fault_ && fault_(name, response)) return;
        // Only bundles are held. The manifest, its signature, the version and the size table come
        // through a closed gate, so the flow can still reach the size tip. While waiting, the lock
        // is released and other requests go on.
        if (name.ends_with(".assetbundle")) {
            // The guard only keeps a broken test from hanging the server.
            opened_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_; });
        }
        const fs::path file = root_ / name;
        if (name.find("..") != std::string::npos || !fs::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        response.set_content(test::TempDir::Read(file), "application/octet-stream");
    }

    fs::path root_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool gateOpen_ = true;
    std::function<bool(const std::string&, httplib::Response&)> fault_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class UpdateFlowTest : public test::World {
protected:
    UpdateFlowTest() : content(BuildContent(folder.Path())), server(content.serverRoot) { StartEngine(); }
    // These are static and would reach into the next test, above all the public key, which belongs
    // to this fixture's own key pair.
    ~UpdateFlowTest() override {
        ResetPlatform();
        ChannelManager::Release();
        URLSetting::Reset();
        AssetbundleUpdater::SetManifestPublicKey({});
    }

    // A fresh engine on the app and persistent folders, pointed at the test server (or at `startUpUrl`).
    void StartEngine(const std::string& startUpUrl = {}) {
        // The folders stay the same on each call and only the engine is new, so calling this again
        // in a test acts as a restart of the application on the files left by the last run.
        eng::EngineSettings settings;
        settings.dataPath = (folder.Path() / "app").string();
        settings.persistentDataPath = (folder.Path() / "persistent").string();
        ResetEngine(settings);
        eng::RegisterUiComponents();
        SetUpGameScripting();
        ResetPlatform();
        ChannelManager::Release();
        Logger::ResetState();
        URLSetting::Reset();
        // Starts from the default configuration and changes only the start-up address.
        UrlConfiguration configuration = URLSetting::Configuration();
        configuration.startUpBaseUrl = startUpUrl.empty() ? server.BaseUrl() : startUpUrl;
        URLSetting::Configure(configuration);
        AssetbundleUpdater::SetManifestPublicKey(content.keys.publicKeyPem);
        // Signs anew on each start. A test that removes or replaces the signature must therefore
        // do so after this call.
        SignManifest(content);
    }

    static void ResetPlatform() {
        ActivityBridge::Reset();
        PushNotification::Reset();
        RewardedVideo::Reset();
    }

    void Launch() {
        eng::SceneObject& root = Spawn("UIRoot");
        Spawn("LuanchLayer", &root.GetTransform());
        // Added last, so the launch finds UIRoot and the layer below it already in the scene.
        Spawn("GameLaunch").AddComponent<GameLaunch>();
    }

    AssetbundleUpdater* Updater() { return GetEngine().FindComponent<AssetbundleUpdater>(); }
    // Once this launch's updater exists, the statistics are its own.
    bool StepUntilTheGameStarted() {
        // The statistics are reached without an instance. In a test that launches twice,
        // gameStarted could still be true from the earlier run, so the new updater is awaited
        // first.
        return StepUntil([this] { return Updater() != nullptr; }) &&
               StepUntil([] { return AssetbundleUpdater::Statistics().gameStarted; });
    }
    static bool TipOpen() {
        UINoticeTip* tip = UINoticeTip::Registered();
        // An answered tip does not count as open. A test can thus press a button and wait for this
        // again to reach the next tip, without catching the one just closed.
        return tip && tip->IsShowing() && UINoticeTip::LastClickIndex == UINoticeTip::kNoAnswer;
    }
    static std::string TipText() {
        // Needs a registered dialog with a view, so callers wait for TipOpen first; the same holds
        // for PressFirstButton.
        eng::Transform* text = UINoticeTip::Registered()->UIGameObject()->GetTransform().Find(UINoticeTip::kNoticePath);
        return text->Owner().GetComponent<eng::Text>()->GetText();
    }
    static void PressFirstButton() {
        eng::Transform* button =
            UINoticeTip::Registered()->UIGameObject()->GetTransform().Find("ContentRoot/ButtonOne/Button");
        button->Owner().GetComponent<eng::Button>()->Click();
    }
    bool LoggedError(const std::string& part) const {
        for (const std::string& error : Logger::ErrorList()) {
            if (error.find(part) != std::string::npos) return true;
        }
        return false;
    }
    static std::string FirstErrorWith(const std::string& part) {
        for (const std::string& error : Logger::ErrorList()) {
            if (error.find(part) != std::string::npos) return error;
        }
        // An empty result makes the text comparisons of the callers fail, so a missing error is
        // not overlooked.
        return {};
    }
    fs::path Persistent(const std::string& name) const { return folder.Path() / "persistent" / "AssetBundles" / name; }
    // The staging folder lies inside the persistent root and repeats its layout, so a bundle has
    // the same relative name in both.
    fs::path Staged(const std::string& name) const { return Persistent(UpdateFiles::kStagingFolderName) / name; }
    // The bundles whose server version differs from the installed one.
    std::vector<std::string> ChangedBundles() const {
        std::vector<std::string> changed;
        for (const auto& entry : fs::recursive_directory_iterator(content.serverRoot)) {
            // Names are relative to the server's root, such as "extra/b0.assetbundle", and
            // therefore fit the installed, persistent and staged folders alike.
            const std::string name = entry.path().lexically_relative(content.serverRoot).string();
            if (name.ends_with(".assetbundle") &&
                test::TempDir::Read(entry.path()) != test::TempDir::Read(content.installedRoot / name)) {
                changed.push_back(name);
            }
        }
        // Directory iteration has no fixed order; sorting makes the index-based choices of the
        // tests repeatable.
        std::sort(changed.begin(), changed.end());
        return changed;
    }
    // Nothing of the persistent root is in use: the installed version runs whole.
    void ExpectTheInstalledVersionInUse() {
        EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
        EXPECT_FALSE(fs::exists(Persistent("AssetBundles")));
        // Checks the places the game reads from. Files still in the staging folder are allowed
        // here, and tests that expect them gone check that separately.
        for (const std::string& name : ChangedBundles()) EXPECT_FALSE(fs::exists(Persistent(name))) << name;
    }
    // The server's version is in use whole, and nothing of its install is left over.
    void ExpectTheServerVersionInUse() {
        EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.1");
        // The manifest and all changed bundles must come from the same version; the version number
        // alone would not show a mixture.
        EXPECT_EQ(test::TempDir::Read(Persistent("AssetBundles")), test::TempDir::Read(content.serverRoot / "AssetBundles"));
        for (const std::string& name : ChangedBundles()) {
            EXPECT_EQ(test::TempDir::Read(Persistent(name)), test::TempDir::Read(content.serverRoot / name)) << name;
        }
        EXPECT_FALSE(fs::exists(Persistent(UpdateFiles::kStagingFolderName)));
        EXPECT_FALSE(fs::exists(Persistent(UpdateFiles::kStagingCompleteName)));
    }
    // The default of -1 tells a run that never wrote the key from a successful one (0) and a
    // failed one (1).
    int UpdateFailKey() { return GetEngine().Settings().GetInt(AssetbundleUpdater::UPDATE_FAIL_KEY, -1); }

    // The order of these three is needed: members are built from top to bottom, the content is
    // made inside the folder, and the server takes its root from the content. Destruction runs the
    // other way, so the server stops before its files are removed.
    test::TempDir folder;
    Content content;
    TestServer server;
};

TEST_F(UpdateFlowTest, ThePersistentResourceVersionIsUsedOnlyWhenStrictlyNewerThanTheInstalledOne) {
    struct Case {
        const char* what;
        std::optional<std::string> persistent;
        const char* used;
    };
    const Case cases[] = {
        {"none recorded", std::nullopt, "1.0.3"},
        {"an empty file", "", "1.0.3"},
        {"newer", "1.0.5", "1.0.5"},
        {"newer as numbers, older as text", "1.0.10", "1.0.10"},
        {"older: a newer package was installed", "1.0.2", "1.0.3"},
        {"equal in the three compared parts", "1.0.3.7", "1.0.3"},
        {"no version at all", "x.y.z", "1.0.3"},
    };
    test::TempDir::WriteTo(content.installedRoot / "res_version.bytes", "1.0.3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the version written back by the previous one is not taken for
        // this one's.
        fs::remove_all(folder.Path() / "persistent");
        StartEngine();
        // Without a value no file is made, which keeps "none recorded" apart from "an empty file".
        if (c.persistent) test::TempDir::WriteTo(Persistent("res_version.bytes"), *c.persistent);
        Launch();
        ASSERT_TRUE(StepUntil([this] { return Updater() && !Updater()->clientResVersion().empty(); }));
        EXPECT_EQ(Updater()->streamingResVersion(), "1.0.3");
        EXPECT_EQ(Updater()->clientResVersion(), c.used);
        EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), c.used) << "written back";
    }
}

TEST_F(UpdateFlowTest, SevenBundlesDownloadFiveAtATimeFromTheEndOfTheList) {
    // Closed before the launch, so the first five downloads stay in flight and can be counted
    // without a race against the server.
    server.CloseGate();
    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    AssetbundleUpdater* updater = Updater();
    // A copy, because the updater takes names off its own list as it starts downloads.
    const std::vector<std::string> all = updater->needDownloadList();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(TipText(), "本次更新需要消耗" + AssetbundleUpdater::KBSizeToString(updater->downloadSize()) + "流量！");
    PressFirstButton();
    ASSERT_TRUE(StepUntil([updater] { return updater->inFlightCount() > 0; }));
    EXPECT_EQ(updater->inFlightCount(), 5u);
    // Entries 2 to 6 have been taken from the end of the list, which leaves the first two in their
    // old order.
    EXPECT_EQ(updater->needDownloadList(), std::vector<std::string>(all.begin(), all.begin() + 2));
    // The total stays at seven however many are waiting or in flight.
    EXPECT_EQ(updater->totalDownloadCount(), 7);

    server.OpenGate();
    ASSERT_TRUE(StepUntil([] { return AssetbundleUpdater::Statistics().gameStarted; }));
    EXPECT_EQ(AssetbundleUpdater::Statistics().bundlesDownloaded, 7);
    for (const std::string& name : all) {
        EXPECT_EQ(test::TempDir::Read(Persistent(name)), test::TempDir::Read(content.serverRoot / name)) << name;
    }
    EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.1");
    EXPECT_EQ(UpdateFailKey(), 0);
    EXPECT_TRUE(LuaManager::Instance().HasGameStart());
    // The resource system now reads the server's manifest.
    EXPECT_EQ(AssetBundleManager::Instance().curManifest().GetAssetBundleHash("lua.assetbundle"),
              eng::ContentHash::OfBytes(test::TempDir::Read(content.serverRoot / "lua.assetbundle")));
    EXPECT_TRUE(Logger::ErrorList().empty()) << Logger::ErrorList().front();
}

TEST_F(UpdateFlowTest, OneFailedDownloadLetsTheOthersFinishStartsNoMoreAndFailsThePass) {
    server.CloseGate();
    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    const std::vector<std::string> all = Updater()->needDownloadList();
    // The last name is among the first five to start, as downloads are taken from the end.
    const std::string failing = all.back();
    // Set while the size tip is still open, so no bundle has been asked for yet. The name is
    // captured by value because the function runs later, on a server thread.
    server.SetFault([failing](const std::string& name, httplib::Response& response) {
        if (name != failing) return false;
        response.status = 404;
        return true;
    });
    PressFirstButton();
    // The failure has to be noticed while the other four are still held. Only then may they
    // finish, which proves that their completion does not start the two that wait.
    ASSERT_TRUE(StepUntil([this] { return Updater()->hasError(); }));
    server.OpenGate();
    ASSERT_TRUE(StepUntil(TipOpen));
    EXPECT_EQ(TipText(), "游戏更新失败，请确认网络已经连接！");
    EXPECT_TRUE(LoggedError("Error when downloading file : " + failing));
    // The four others of the first five were written, aside; the two waiting never started. None is in use.
    int written = 0;
    for (const std::string& name : all) written += fs::exists(Staged(name)) ? 1 : 0;
    // Seven in all, less the failed one and the two never started.
    EXPECT_EQ(written, 4);
    // The first name would have been the last to start.
    EXPECT_FALSE(fs::exists(Staged(all[0])));
    EXPECT_FALSE(fs::exists(Staged(failing)));
    EXPECT_EQ(UpdateFailKey(), 1);
    ExpectTheInstalledVersionInUse();
    PressFirstButton();
    StepFrames(1);
    // After a failed pass the tip's button ends the application and does not start the game.
    EXPECT_TRUE(GetEngine().App().QuitRequested());
    EXPECT_FALSE(AssetbundleUpdater::Statistics().gameStarted);
}

// The file-size limit makes the larger bundles' writes break off, as a full disk would: the pass fails naming the
// file and the cause, the previous version still starts, and the next run with space completes the update.
TEST_F(UpdateFlowTest, AFullDiskMidDownloadKeepsThePreviousVersionAndTheNextRunWithSpaceCompletesTheUpdate) {
    // The script bundle is the one update larger than the limit; the template bundle and the manifest fit.
    const std::string large = "lua.assetbundle";
    constexpr std::size_t kLimit = 16384;
    // These three checks guard the scenario and not the updater: if the demo content grows or
    // shrinks past the limit, they fail here with a clear cause.
    ASSERT_GT(fs::file_size(content.serverRoot / large), kLimit);
    ASSERT_LT(fs::file_size(content.serverRoot / "battle/prefabs.assetbundle"), kLimit);
    ASSERT_LT(fs::file_size(content.serverRoot / "AssetBundles"), kLimit);
    {
        // Lives only to the end of this block, so the two restarts below can write files of any
        // size again.
        const test::FileSizeLimit limit(kLimit);
        Launch();
        ASSERT_TRUE(StepUntil(TipOpen));
        PressFirstButton();
        // This is the second tip, the report of the failure; the press above has already closed
        // the size tip.
        ASSERT_TRUE(StepUntil(TipOpen));
        EXPECT_EQ(TipText(), "游戏更新失败，请确认网络已经连接！");
        const std::string logged = FirstErrorWith("Cannot keep the downloaded bundle " + large);
        // The log must give the staged path and the system's own reason, as the text of the tip
        // speaks only of the network.
        EXPECT_NE(logged.find("cannot write '" + Staged(large).string() + "': File too large"), std::string::npos)
            << logged;
        const std::string failure = AssetbundleUpdater::Statistics().failure;
        EXPECT_NE(failure.find(large + " could not be written"), std::string::npos) << failure;
        EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
        ExpectTheInstalledVersionInUse();
        PressFirstButton();
        StepFrames(1);
        EXPECT_TRUE(GetEngine().App().QuitRequested());
    }

    // Without the content server the previous version starts, with nothing of the failed update in the way.
    StartEngine("http://127.0.0.1:9");
    Launch();
    // No tip is answered on this path: with the start-up address out of reach, the launch goes on
    // to the game by itself.
    ASSERT_TRUE(StepUntilTheGameStarted());
    EXPECT_EQ(AssetbundleUpdater::Statistics().resVersionAfter, "1.0.0");
    EXPECT_TRUE(LuaManager::Instance().HasGameStart());
    // The hash of the installed script bundle shows that the manifest in use is the old one too,
    // and not just the version number.
    EXPECT_EQ(AssetBundleManager::Instance().curManifest().GetAssetBundleHash(large),
              eng::ContentHash::OfBytes(test::TempDir::Read(content.installedRoot / large)));
    EXPECT_FALSE(fs::exists(Persistent(UpdateFiles::kStagingFolderName)));

    StartEngine();
    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    PressFirstButton();
    ASSERT_TRUE(StepUntilTheGameStarted());
    EXPECT_EQ(AssetbundleUpdater::Statistics().resVersionAfter, "1.0.1");
    // All changed bundles are fetched again, including those the failed pass had fully written,
    // because the start in between dropped the staging folder.
    EXPECT_EQ(AssetbundleUpdater::Statistics().bundlesDownloaded, static_cast<int>(ChangedBundles().size()));
    ExpectTheServerVersionInUse();
}

// Every bundle is in, but the server's manifest cannot join them (a folder stands in its way): the update fails
// like a failed pass, naming the file, and nothing of it is in use.
TEST_F(UpdateFlowTest, AnInstallThatCannotBeWrittenFailsTheUpdateAndLeavesThePreviousVersionInUse) {
    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    // A folder with something in it cannot be replaced by a file. It is made while the size tip
    // waits, since a staging folder without a completion mark that is there before the launch
    // would be cleared away.
    fs::create_directories(Staged("AssetBundles") / "in_the_way");
    PressFirstButton();
    ASSERT_TRUE(StepUntil(TipOpen));
    EXPECT_EQ(TipText(), "游戏更新失败，请确认网络已经连接！");
    const std::string failure = AssetbundleUpdater::Statistics().failure;
    EXPECT_TRUE(failure.starts_with("the update could not be installed: cannot replace '" +
                                    Staged("AssetBundles").string() + "'"))
        << failure;
    EXPECT_TRUE(LoggedError("Cannot install the update of resource version 1.0.1"));
    EXPECT_EQ(UpdateFailKey(), 1);
    ExpectTheInstalledVersionInUse();
    // With the mark in place, the next start would take the staged files for a complete update and
    // try to finish it.
    EXPECT_FALSE(fs::exists(Persistent(UpdateFiles::kStagingCompleteName)));
}

// What a kill leaves for the next start, which runs here without a content server: a staged update marked
// complete is finished (though half of it was moved already), one without the mark is dropped, and the temporary
// files of cut-short writes go.
TEST_F(UpdateFlowTest, TheNextStartFinishesACompleteStagedUpdateAndDropsAnIncompleteOne) {
    const std::vector<std::string> changed = ChangedBundles();
    // At least two are needed so that one bundle can be moved already and another still be staged.
    ASSERT_GE(changed.size(), 2u);
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "marked complete" : "not marked");
        fs::remove_all(folder.Path() / "persistent");
        test::TempDir::WriteTo(Persistent("res_version.bytes"), "1.0.0");
        for (std::size_t i = 0; i < changed.size(); ++i) {
            // In the complete case the bundles at even positions are in their final place and the
            // rest still staged: of seven, numbers 0, 2, 4 and 6 have moved. Without the mark
            // nothing has moved yet.
            const bool moved = complete && i % 2 == 0;
            test::TempDir::WriteTo(moved ? Persistent(changed[i]) : Staged(changed[i]),
                                   test::TempDir::Read(content.serverRoot / changed[i]));
        }
        if (complete) {
            // The manifest and the new version are still staged, while the version in use reads
            // 1.0.0. The start has to rely on the mark to know that the rest belongs together.
            test::TempDir::WriteTo(Staged("AssetBundles"), test::TempDir::Read(content.serverRoot / "AssetBundles"));
            test::TempDir::WriteTo(Staged("res_version.bytes"), "1.0.1");
            test::TempDir::WriteTo(Persistent(UpdateFiles::kStagingCompleteName), "1.0.1");
        }
        // Cut-short writes are left in both folders, as their temporary names lie beside the file
        // that was being written.
        test::TempDir::WriteTo(Persistent("lua.assetbundle.tmp.Xy12Zw"), "half a bundle");
        test::TempDir::WriteTo(Staged("ui/view.assetbundle.tmp.Ab34Cd"), "half a bundle");

        StartEngine("http://127.0.0.1:9");
        Launch();
        ASSERT_TRUE(StepUntilTheGameStarted());
        // Even the finished update needs no download: everything it lacks is already in the
        // staging folder.
        EXPECT_EQ(AssetbundleUpdater::Statistics().bundlesDownloaded, 0);
        EXPECT_EQ(AssetbundleUpdater::Statistics().resVersionAfter, complete ? "1.0.1" : "1.0.0");
        if (complete) {
            ExpectTheServerVersionInUse();
            EXPECT_EQ(AssetBundleManager::Instance().curManifest().GetAssetBundleHash("lua.assetbundle"),
                      eng::ContentHash::OfBytes(test::TempDir::Read(content.serverRoot / "lua.assetbundle")));
        } else {
            ExpectTheInstalledVersionInUse();
            EXPECT_FALSE(fs::exists(Persistent(UpdateFiles::kStagingFolderName)));
        }
        EXPECT_FALSE(fs::exists(Persistent("lua.assetbundle.tmp.Xy12Zw")));
        // Looks only for failed file work; without a content server other errors may well be
        // logged.
        EXPECT_FALSE(LoggedError("Cannot")) << FirstErrorWith("Cannot");
    }
}

TEST_F(UpdateFlowTest, AManifestNamingABundleOutsideTheRootIsRefusedLikeAnUnavailableOne) {
    // A validly signed manifest whose catalogue names a bundle that would leave the persistent root.
    std::string error;
    auto manifestBundle =
        eng::AssetBundle::LoadFromMemory(test::TempDir::Read(content.serverRoot / "AssetBundles"), "AssetBundles", &error);
    ASSERT_TRUE(manifestBundle) << error;
    // The catalogue is changed as text and then packed into a new bundle, so the manifest stays
    // well formed and only the one name is out of order.
    std::string catalogue =
        manifestBundle->LoadAsset<eng::ManifestAsset>(eng::kManifestAssetName)->Catalogue().Serialize();
    const std::string good = "extra/b0.assetbundle";
    // Checked first because replace throws when the position is not found.
    ASSERT_NE(catalogue.find(good), std::string::npos);
    catalogue.replace(catalogue.find(good), good.size(), "../escape.assetbundle");
    eng::BundleWriter writer;
    ASSERT_TRUE(writer.AddEntry(eng::kManifestAssetName, eng::asset_type::kManifest, catalogue, &error)) << error;
    test::TempDir::WriteTo(content.serverRoot / "AssetBundles", writer.Serialize());
    // Signed again, so that the signature holds and the refusal can only come from the name.
    SignManifest(content);

    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    EXPECT_EQ(TipText(), "检测更新失败，请确认网络已经连接！");
    PressFirstButton();
    // The press asks for another try, and its failure is what gets logged.
    ASSERT_TRUE(StepUntil([this] { return LoggedError("Download host manifest"); }));
    // The reason is the name, not a missing catalogue.
    const std::string logged = FirstErrorWith("Download host manifest");
    EXPECT_TRUE(logged.starts_with("Download host manifest :  AssetBundles\n from url : " + server.BaseUrl()))
        << logged;
    EXPECT_NE(logged.find("'../escape.assetbundle' contains '..'"), std::string::npos) << logged;
    ASSERT_TRUE(StepUntil(TipOpen));
    // The persistent root is "persistent/AssetBundles", so "../escape.assetbundle" would land one
    // level above it, in "persistent".
    EXPECT_FALSE(fs::exists(folder.Path() / "persistent" / "escape.assetbundle"));
    EXPECT_FALSE(fs::exists(Persistent("AssetBundles")));
    EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
    EXPECT_FALSE(AssetbundleUpdater::Statistics().gameStarted);
}

TEST_F(UpdateFlowTest, AMissingSignatureIsReportedAsTheSignaturesOwnFailure) {
    // Removed after the fixture has signed the manifest, which itself remains in place and
    // unchanged.
    fs::remove(content.serverRoot / ManifestSignature::kSignatureFileName);
    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    PressFirstButton();
    ASSERT_TRUE(StepUntil([this] { return LoggedError("Download host manifest"); }));
    const std::string logged = FirstErrorWith("Download host manifest");
    // The message must name the signature file and its own address, not the manifest's. It is
    // compared only up to "?v", which leaves the version number open.
    EXPECT_TRUE(logged.starts_with(std::string("Download host manifest :  ") + ManifestSignature::kSignatureFileName +
                                   "\n from url : " + server.BaseUrl() + "/AssetBundles/" +
                                   ManifestSignature::kSignatureFileName + "?v"))
        << logged;
    EXPECT_NE(logged.find("404"), std::string::npos) << logged;
    EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
}

TEST_F(UpdateFlowTest, ANewerVersionWithTheSameManifestFinishesWithoutDownloadsOrSizeTip) {
    // The server still announces 1.0.1, but its manifest now equals the installed one, so
    // comparing the two finds no bundle to fetch.
    fs::copy_file(content.installedRoot / "AssetBundles", content.serverRoot / "AssetBundles",
                  fs::copy_options::overwrite_existing);
    SignManifest(content);
    Launch();
    // Also stops on a tip, so an unwanted one fails the next check at once instead of using up the
    // whole wait.
    ASSERT_TRUE(StepUntil([] { return AssetbundleUpdater::Statistics().gameStarted || TipOpen(); }));
    EXPECT_TRUE(AssetbundleUpdater::Statistics().gameStarted);
    EXPECT_EQ(AssetbundleUpdater::Statistics().bundlesDownloaded, 0);
    // The version is still recorded, although no bundle was downloaded.
    EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.1");
    EXPECT_EQ(UpdateFailKey(), 0);
}

TEST_F(UpdateFlowTest, TheLaunchStartsAnalyticsThenRewardedVideoAndTheStartedGameGetsThePoolHelper) {
    java_contract::SimulatedDevice device(folder.Path() / "downloads");
    // Installed before the launch, so that the device sees the very first calls.
    device.Install(GetEngine().AddSystem<eng::JavaBridge>());
    // With equal manifests no size tip appears, and the launch runs through to the game without a
    // press.
    fs::copy_file(content.installedRoot / "AssetBundles", content.serverRoot / "AssetBundles",
                  fs::copy_options::overwrite_existing);
    SignManifest(content);
    Launch();
    StepFrames(1);
    // Not there after the first frame; the helper comes with the started game and not with the
    // launch.
    EXPECT_EQ(CustomDataStructHelper::Registered(), nullptr);
    ASSERT_TRUE(StepUntil([] { return AssetbundleUpdater::Statistics().gameStarted; }));
    EXPECT_NE(CustomDataStructHelper::Registered(), nullptr);

    std::vector<std::string> methods;
    for (const java_contract::DeviceCall& call : device.Calls()) methods.push_back(call.method);
    const std::vector<std::string> launchOrder = {"InitPushManager", "initRangersSDK", "InitRewardVideoAd",
                                                  "LoadRewardVideoAd"};
    // Makes sure that begin() + 4 below stays within the list. Calls after the first four are not
    // compared.
    ASSERT_GE(methods.size(), launchOrder.size());
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 4), launchOrder);
    EXPECT_TRUE(Logger::ErrorList().empty()) << Logger::ErrorList().front();
}

TEST_F(UpdateFlowTest, WithoutAPublicKeyNoManifestIsAccepted) {
    // StartEngine has set a key in the constructor, so it is taken away here, before the launch.
    // The manifest is still properly signed, which shows that a missing key means refusal and not
    // a skipped check.
    AssetbundleUpdater::SetManifestPublicKey({});
    Launch();
    ASSERT_TRUE(StepUntil(TipOpen));
    EXPECT_EQ(TipText(), "检测更新失败，请确认网络已经连接！");
    PressFirstButton();
    ASSERT_TRUE(StepUntil([this] { return LoggedError("no manifest public key is configured"); }));
    EXPECT_EQ(test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
}

}  // namespace
}  // namespace thimbra
