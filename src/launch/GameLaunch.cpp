/*
 * Runs the game's start-up as one coroutine on a scene component. Launch awaits its steps one
 * after another, so each can rely on what the earlier ones left: the recorded version and channel,
 * the initialized AssetBundleManager, the Lua environment, the placed screen. The screen and the
 * notice dialog share one path, LoadTemplate followed by PlaceInstance. A template that fails to
 * load is logged and the launch goes on; updater_ then decides whether an update check starts.
 */
#include "src/launch/GameLaunch.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/assetbundles/BaseAssetAsyncLoader.h"
#include "src/assetbundles/BaseAssetBundleAsyncLoader.h"
#include "src/base/BuildUtils.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/base/GameUtility.h"
#include "src/base/Logger.h"
#include "src/net/LoggerHelper.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/RewardedVideo.h"
#include "src/platform/SDK.h"
#include "src/render/Adapt.h"
#include "src/scripting/LuaManager.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/update/flow/AssetbundleUpdater.h"
#include "src/update/flow/UpdateFiles.h"
#include "src/update/UINoticeTip.h"
#include "src/update/VersionFiles.h"

namespace thimbra {

namespace {

// The launch steps a script may replace (the replacement runs instead of the step; the launch goes on).
const eng::bind::PatchSlot kPatchRecordAppVersion("GameLaunch", "RecordAppVersion");
const eng::bind::PatchSlot kPatchInitChannel("GameLaunch", "InitChannel");
const eng::bind::PatchSlot kPatchLoadScriptHost("GameLaunch", "LoadScriptHost");
const eng::bind::PatchSlot kPatchPlaceLaunchScreen("GameLaunch", "PlaceLaunchScreen");
const eng::bind::PatchSlot kPatchPlaceNoticeTip("GameLaunch", "PlaceNoticeTip");

// The text of a file of the installed root; the launch uses whatever text the request yields.
eng::Routine ReadInstalledFile(const char* name, std::string& text) {
    // Launch reaches this before it initializes the manager, so the request has to work without
    // loaded bundles. The reference `text` stays valid because the awaiting step's coroutine frame
    // holds the string.
    ResourceWebRequester* request = AssetBundleManager::Instance().RequestAssetFileAsync(name, true);
    co_await request;
    // Copied into the caller's string before the request is disposed; a missing text becomes an
    // empty string.
    text = std::string(request->text().value_or(""));
    request->Dispose();
}

}  // namespace

void GameLaunch::Register() { eng::ComponentRegistry::Instance().Register<GameLaunch>("GameLaunch"); }

void GameLaunch::OnStart() { StartRoutine(Launch()); }

eng::Routine GameLaunch::Launch() {
    SDK::Init();
    eng::Engine::Get().GetClock().SetTargetFrameRate(kTargetFrameRate);
    LoggerHelper::Instance();

    // Must precede the settling of updates: a newer package deletes the persistent root, and there
    // is no point in finishing an update inside it first.
    co_await RecordAppVersion();
    // Before anything reads the persistent root: an update that a kill interrupted is finished or dropped.
    UpdateFiles::InPersistentRoot().SettleInterruptedUpdate();
    co_await InitChannel();
    // From here on bundles and assets can be loaded, which the script host and both templates
    // need.
    co_await AssetBundleManager::Instance().Initialize();
    co_await LoadScriptHost();
    co_await PlaceLaunchScreen();
    co_await eng::NextFrame{};
    co_await PlaceNoticeTip();
    ActivityBridge::InitRangersSDK();
    RewardedVideo::Init();
    // Null when the launch template did not load or a script replaced PlaceLaunchScreen; the
    // launch then ends without an update check.
    if (updater_) updater_->StartCheckUpdate();
}

eng::Routine GameLaunch::RecordAppVersion() {
    // A true result means a replacement ran. It then also has to set ChannelManager's appVersion,
    // which is otherwise assigned only at the end of this step.
    if (kPatchRecordAppVersion.Run(this)) co_return;
    std::string installed;
    co_await ReadInstalledFile(VersionFiles::kAppVersionFileName, installed);
    const std::string recordPath = AssetBundleUtility::GetPersistentDataPath(VersionFiles::kAppVersionFileName);
    // On a first start there is no record, so `previous` is empty and nothing is deleted.
    const std::string previous = GameUtility::SafeReadAllText(recordPath).value_or("");
    // A newer package brings its own content: whatever earlier hot updates downloaded is stale now.
    if (!previous.empty() && BuildUtils::CheckIsNewVersion(previous, installed)) {
        GameUtility::SafeDeleteDir(AssetBundleUtility::GetPersistentDataPath());
    }
    // Written after the deletion, which would otherwise remove the new record along with the old
    // content.
    GameUtility::SafeWriteAllText(recordPath, installed);
    ChannelManager::instance().appVersion = installed;
}

eng::Routine GameLaunch::InitChannel() {
    if (kPatchInitChannel.Run(this)) co_return;
    std::string channelName;
    co_await ReadInstalledFile(VersionFiles::kChannelNameFileName, channelName);
    ChannelManager::instance().Init(channelName);
}

eng::Routine GameLaunch::LoadScriptHost() {
    if (kPatchLoadScriptHost.Run(this)) co_return;
    LuaManager& lua = LuaManager::Instance();
    const std::string name = lua.AssetbundleName();
    AssetBundleManager& manager = AssetBundleManager::Instance();
    // Marked resident before the load starts, so the mark is in place by the time the loader is
    // disposed.
    manager.SetAssetBundleResident(name, true);
    if (BaseAssetBundleAsyncLoader* loader = manager.LoadAssetBundleAsync(name)) {
        co_await loader;
        loader->Dispose();
    }
    // The environment starts only after the awaited load, since the script bundle is where its
    // scripts come from. A null loader leaves nothing to wait for, and the start goes ahead.
    lua.OnInit();
    lua.StartHotfix(false);
}

// Leaves `loaded` null in three cases: no loader, an asset of another type, or a template asset
// without a template. All three end in the same log line.
eng::Routine GameLaunch::LoadTemplate(const char* path, const char* errorText,
                                      std::shared_ptr<eng::TemplateAsset>& loaded) {
    loaded.reset();
    if (BaseAssetAsyncLoader* loader = AssetBundleManager::Instance().LoadAssetAsync(path, "SceneObject")) {
        co_await loader;
        // The shared pointer takes its own hold on the asset before the loader is disposed.
        loaded = std::dynamic_pointer_cast<eng::TemplateAsset>(loader->asset);
        if (loaded && !loaded->GetTemplate()) loaded.reset();
        loader->Dispose();
    }
    if (!loaded) Logger::LogError("{0}{1}", errorText, path);
}

eng::Routine GameLaunch::PlaceLaunchScreen() {
    if (kPatchPlaceLaunchScreen.Run(this)) co_return;
    co_await LoadTemplate(launchPrefabPath, "LoadAssetAsync launchPrefab err : ", launchPrefab_);
    if (!launchPrefab_) co_return;
    if (eng::SceneObject* screen = PlaceInstance(*launchPrefab_)) {
        // The updater lives on the screen's object, and updater_ is an engine reference to it, not
        // an owner.
        updater_ = &screen->AddComponent<AssetbundleUpdater>();
    }
}

eng::Routine GameLaunch::PlaceNoticeTip() {
    if (kPatchPlaceNoticeTip.Run(this)) co_return;
    co_await LoadTemplate(noticeTipPrefabPath, "LoadAssetAsync noticeTipPrefab err : ", noticeTipPrefab_);
    if (!noticeTipPrefab_) co_return;
    if (eng::SceneObject* dialog = PlaceInstance(*noticeTipPrefab_)) UINoticeTip::Instance().SetUIGameObject(dialog);
}

// Returns null only when instantiation fails. An instance without the layer is still returned, so
// the screen gets its updater and the dialog reaches UINoticeTip all the same.
eng::SceneObject* GameLaunch::PlaceInstance(const eng::TemplateAsset& layout) {
    eng::SceneObject* instance = layout.GetTemplate()->Instantiate();
    if (!instance) return nullptr;
    eng::SceneObject* layer = eng::Engine::Get().FindObject(kLaunchLayerPath);
    if (!layer) {
        // The launch scene is content: without the layer the screen stays where the template put it.
        Logger::LogError("The launch scene has no {0}", kLaunchLayerPath);
        return instance;
    }
    instance->GetTransform().SetParent(&layer->GetTransform(), true);
    if (auto* rect = instance->GetComponent<eng::RectTransform>()) {
        // Zero offsets put the rectangle's edges on its anchors, so a layout with stretched
        // anchors fills the layer.
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    // Set after the parenting, so scale and position count relative to the layer and replace
    // whatever SetParent carried over.
    instance->GetTransform().SetLocalScale({1, 1, 1});
    instance->GetTransform().SetLocalPosition({0, 0, 0});
    // The scaler belongs to the layer, not to the instance, so this affects everything under it
    // and is set again with each placement.
    if (auto* scaler = layer->GetComponent<eng::CanvasScaler>())
        scaler->SetMatchWidthOrHeight(Adapt::WidthBlackAdapt() ? 1.0f : 0.0f);
    return instance;
}

}  // namespace thimbra
