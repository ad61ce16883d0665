/*
 * Passes channel operations to the one BaseChannel that Init created and turns the results that
 * come back into the caller's callbacks. A request stores its callbacks first and then calls the
 * channel; the matching On... method later takes them out and runs the one that fits. Many entry
 * points first offer the call to a script patch, and a patch that handles it replaces the whole
 * body. Init has to succeed before InitSDK, StartDownloadGame or InstallGame, which otherwise log
 * an error and drop their callbacks.
 */
#include "src/platform/ChannelManager.h"

#include "src/base/Logger.h"
#include "src/platform/AndroidSDKListener.h"
#include "src/platform/ChannelType.h"
#include "src/platform/TestChannel.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

// The operations the scripts may replace (those whose arguments can be handed to a script).
const eng::bind::PatchSlot kPatchInit("ChannelManager", "Init");
const eng::bind::PatchSlot kPatchIsInternalVersion("ChannelManager", "IsInternalVersion");
const eng::bind::PatchSlot kPatchGetProductName("ChannelManager", "GetProductName");
const eng::bind::PatchSlot kPatchIsGooglePlay("ChannelManager", "IsGooglePlay");
const eng::bind::PatchSlot kPatchOnInitSDKCompleted("ChannelManager", "OnInitSDKCompleted");
const eng::bind::PatchSlot kPatchOnDownloadGameProgressValueChange("ChannelManager", "OnDownloadGameProgressValueChange");
const eng::bind::PatchSlot kPatchOnDownloadGameFinished("ChannelManager", "OnDownloadGameFinished");
const eng::bind::PatchSlot kPatchOnInstallGameFinished("ChannelManager", "OnInstallGameFinished");
const eng::bind::PatchSlot kPatchOnLogin("ChannelManager", "OnLogin");
const eng::bind::PatchSlot kPatchOnLoginOut("ChannelManager", "OnLoginOut");
const eng::bind::PatchSlot kPatchOnSDKPay("ChannelManager", "OnSDKPay");
const eng::bind::PatchSlot kPatchDispose("ChannelManager", "Dispose");

}  // namespace

// When a patch answers, its result is returned and this body sets neither the name nor the
// channel. Otherwise the name is stored even if it turns out to be unknown, and a channel from an
// earlier Init is replaced, by nothing in that case.
bool ChannelManager::Init(const std::string& channelName) {
    if (auto patched = kPatchInit.Run<bool>(this, channelName)) return *patched;
    channelName_ = channelName;
    channel_ = CreateChannel(channelName);
    if (!channel_) return false;
    // Started only once a channel exists, and before InitSDK can be called on it, so that the
    // listener is there for the Java side's answers.
    AndroidSDKListener::Startup();
    return true;
}

std::unique_ptr<BaseChannel> ChannelManager::CreateChannel(const std::string& channelName) {
    const std::optional<ChannelType> type = ParseChannelType(channelName);
    if (!type) {
        Logger::LogError("ChannelManager: '{0}' is no channel of this build (expected a ChannelType such as Test)",
                         channelName);
        return nullptr;
    }
    // A new ChannelType member needs its own case here; without one it would reach the null return
    // below, and Init would fail.
    switch (*type) {
        case ChannelType::Test:
            return std::make_unique<TestChannel>();
    }
    return nullptr;
}

bool ChannelManager::IsInternalVersion() {
    if (auto patched = kPatchIsInternalVersion.Run<bool>(this)) return *patched;
    return channel_ ? channel_->IsInternalChannel() : kNoChannelIsInternal;
}

std::string ChannelManager::GetProductName() {
    if (auto patched = kPatchGetProductName.Run<std::string>(this)) return *patched;
    return channel_ ? channel_->GetProductName() : kNoChannelProductName;
}

bool ChannelManager::IsGooglePlay() {
    if (auto patched = kPatchIsGooglePlay.Run<bool>(this)) return *patched;
    return channel_ ? channel_->IsGooglePlay() : kNoChannelIsGooglePlay;
}

// The pointer is borrowed: channel_ keeps the ownership, and another Init ends its life.
// `operation` serves only the log text.
BaseChannel* ChannelManager::RequireChannel(const char* operation) {
    if (!channel_) Logger::LogError("ChannelManager.{0}: no channel (Init with a channel name first)", operation);
    return channel_.get();
}

void ChannelManager::InitSDK(Callback callback) {
    BaseChannel* current = RequireChannel("InitSDK");
    if (!current) return;
    // Stored before the channel starts, so that an answer arriving during Init already finds it.
    onInitCompleted = std::move(callback);
    current->Init();
    current->DataTrackInit();
}

void ChannelManager::OnInitSDKCompleted(const std::string& msg) {
    // A patch that handles the call also takes over the rest: the logger's channel is not set and
    // the waiting callback stays stored.
    if (kPatchOnInitSDKCompleted.Run(this, msg)) return;
    Logger::platChannel = channelName_;
    // Cleared before the call: the continuation may start the SDK again.
    if (Callback completed = std::exchange(onInitCompleted, nullptr)) completed();
}

void ChannelManager::StartDownloadGame(const std::string& url, Callback succeed, Callback fail,
                                       ProgressCallback progress, const std::string& saveName) {
    BaseChannel* current = RequireChannel("StartDownloadGame");
    if (!current) return;
    // All three are replaced before the download begins, so callbacks of an unfinished earlier
    // action are dropped without being called.
    onActionFailed = std::move(fail);
    onActionSucceed = std::move(succeed);
    onActionProgressValueChange = std::move(progress);
    // The order is fixed by BaseChannel::DownloadGame: the address first, then the file name.
    current->DownloadGame({url, saveName});
}

void ChannelManager::OnDownloadGameProgressValueChange(int progress) {
    if (kPatchOnDownloadGameProgressValueChange.Run(this, progress)) return;
    // Progress leaves the callback in place, so it can run many times until a result clears it.
    if (onActionProgressValueChange) onActionProgressValueChange(progress);
}

void ChannelManager::OnDownloadGameFinished(bool succeed) {
    if (kPatchOnDownloadGameFinished.Run(this, succeed)) return;
    OnActionFinished(succeed);
}

// Shares the success and failure slots with the download, so an install should begin after the
// download's result. Started earlier, it would take over that result.
void ChannelManager::InstallGame(Callback succeed, Callback fail) {
    BaseChannel* current = RequireChannel("InstallGame");
    if (!current) return;
    onActionSucceed = std::move(succeed);
    onActionFailed = std::move(fail);
    current->InstallApk();
}

void ChannelManager::OnInstallGameFinished(bool succeed) {
    if (kPatchOnInstallGameFinished.Run(this, succeed)) return;
    OnActionFinished(succeed);
}

// These four have no body of their own: only a script's patch gives them one.
void ChannelManager::OnLogin(const std::string& msg) { (void)kPatchOnLogin.Run(this, msg); }

void ChannelManager::OnLoginOut(const std::string& msg) { (void)kPatchOnLoginOut.Run(this, msg); }

void ChannelManager::OnSDKPay(const std::string& msg) { (void)kPatchOnSDKPay.Run(this, msg); }

void ChannelManager::Dispose() { (void)kPatchDispose.Run(this); }

// The common end of downloads and installs. Exactly one of the two callbacks is picked, and the
// other is discarded unused.
void ChannelManager::OnActionFinished(bool succeed) {
    // Cleared before the call, so that the callback may start the next action (an install after a download).
    Callback finished = succeed ? std::move(onActionSucceed) : std::move(onActionFailed);
    // A moved-from std::function is left in an unspecified state, so the picked slot must be
    // emptied explicitly as well.
    onActionSucceed = nullptr;
    onActionFailed = nullptr;
    onActionProgressValueChange = nullptr;
    // Either callback may be empty; calling an empty std::function would throw
    // std::bad_function_call.
    if (finished) finished();
}

}  // namespace thimbra
