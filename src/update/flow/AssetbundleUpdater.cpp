#include "src/update/flow/AssetbundleUpdater.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentHash.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/BaseAssetBundleAsyncLoader.h"
#include "src/base/BuildUtils.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/base/CustomDataStructHelper.h"
#include "src/base/Logger.h"
#include "src/base/TextFormat.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/SDK.h"
#include "src/scripting/LuaManager.h"
#include "engine/script/PatchCall.h"
#include "src/base/InvariantInteger.h"
#include "src/update/ManifestSignature.h"
#include "src/base/URLSetting.h"
#include "src/update/UrlList.h"
#include "src/update/VersionFiles.h"

namespace thimbra {

namespace {

eng::bind::PatchSlot kPatchStartCheckUpdate{"AssetbundleUpdater", "StartCheckUpdate"};
eng::bind::PatchSlot kPatchDownloadGame{"AssetbundleUpdater", "DownloadGame"};
eng::bind::PatchSlot kPatchKBSizeToString{"AssetbundleUpdater", "KBSizeToString"};

constexpr const char* kDefaultNeedVersion = "1.0.000";
constexpr float kLaunchScreenLinger = 0.5f;

std::string Trimmed(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

template <class T>
T* FindUnder(eng::SceneObject& owner, const char* path) {
    eng::Transform* found = owner.GetTransform().Find(path);
    return found ? found->Owner().GetComponent<T>() : nullptr;
}

// "<file> from <address>: <reason>", as the statistics name a failure.
std::string FailureText(const std::string& name, const std::string& url, const std::string& reason) {
    return FormatText("{0} from {1}: {2}", name, url, reason);
}

}  // namespace

std::string AssetbundleUpdater::KBSizeToString(int kbSize) {
    if (auto patched = kPatchKBSizeToString.Run<std::string>(kbSize)) return *patched;
    if (kbSize < 1024) return std::to_string(kbSize) + "K";
    char text[32];
    std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(kbSize) / 1024.0);
    return text;
}

std::map<std::string, int> AssetbundleUpdater::ParseSizeTable(const std::string& text) {
    std::map<std::string, int> sizes;
    const std::string table = WithoutCarriageReturns(Trimmed(text));
    std::size_t begin = 0;
    while (begin <= table.size()) {
        const std::size_t end = std::min(table.find('\n', begin), table.size());
        const std::string line = table.substr(begin, end - begin);
        begin = end + 1;
        if (line.empty()) {
            Logger::LogError("line empty!");
            continue;
        }
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) {
            Logger::LogError("line split err : {0}", line);
            continue;
        }
        const std::size_t next = line.find(',', comma + 1);
        const auto size = ParseInvariantInteger(std::string_view(line).substr(comma + 1, next - comma - 1));
        if (!size) Logger::LogError("size TryParse err : {0}", line);
        // A name listed twice keeps its last size: the table is a map of bundle to size.
        sizes[line.substr(0, comma)] = size.value_or(0);
    }
    return sizes;
}

int AssetbundleUpdater::DownloadSize(const std::map<std::string, int>& sizes, const std::vector<std::string>& names) {
    std::int64_t total = 0;
    for (const std::string& name : names) {
        const auto size = sizes.find(name);
        if (size == sizes.end()) {
            Logger::LogError("no assetbundle size info : {0}", name);
            continue;
        }
        // A bundle takes no less than nothing to download; the sum stops at the largest int.
        total = std::min<std::int64_t>(total + std::max(size->second, 0), std::numeric_limits<int>::max());
    }
    return static_cast<int>(total);
}

bool AssetbundleUpdater::MayTakeResourceUpdates(const std::string& clientAppVersion,
                                                const std::string& needAppVersion) {
    return clientAppVersion == needAppVersion || BuildUtils::CheckIsNewVersion(needAppVersion, clientAppVersion);
}

void AssetbundleUpdater::OnCreate() {
    statistics_ = {};
    statusText_ = FindUnder<eng::Text>(Owner(), kStatusTextPath);
    progressBar_ = FindUnder<eng::Slider>(Owner(), kProgressBarPath);
    ShowProgressBar(false);
}

void AssetbundleUpdater::OnStart() {
    files_ = UpdateFiles::InPersistentRoot();
    timeStamp_ = static_cast<double>(URLSetting::LocalTimeStampMilliseconds());
    SetStatus("检查中...");
}

void AssetbundleUpdater::OnFrame() {
    if (isDownloading_) StepDownloadPass();
}

void AssetbundleUpdater::StartCheckUpdate() {
    if (kPatchStartCheckUpdate.Run(this)) return;
    StartRoutine(CheckUpdate());
}

// ----- the check -----

eng::Routine AssetbundleUpdater::CheckUpdate() {
    co_await ReadLocalVersions();
    // What the server would say if it cannot be asked: nothing newer.
    serverAppVersion_ = clientAppVersion_;
    serverResVersion_ = clientResVersion_;
    co_await FetchServerAddresses();
    if (hasResourceServer_) co_await FetchServerResVersion();
    DecideUpdate();
    if (needUpdateGame_) co_await UpdateResources();
    StartGame();
}

eng::Routine AssetbundleUpdater::ReadLocalVersions() {
    clientAppVersion_ = ChannelManager::instance().appVersion;
    co_await ReadInstalledResVersion();
    SettleClientResVersion();
    PassNoticeVersion();
    statistics_.installedResVersion = streamingResVersion_;
    statistics_.resVersionBefore = clientResVersion_;
}

eng::Routine AssetbundleUpdater::ReadInstalledResVersion() {
    ResourceWebRequester* request =
        AssetBundleManager::Instance().RequestAssetFileAsync(VersionFiles::kResVersionFileName, true);
    co_await request;
    streamingResVersion_ = std::string(request->text().value_or(""));
    request->Dispose();
}

// The persistent version counts only while newer than the installed one: a newer package brings newer content.
void AssetbundleUpdater::SettleClientResVersion() {
    const std::string persistent = files_.ReadResVersion();
    clientResVersion_ = !persistent.empty() && BuildUtils::CheckIsNewVersion(streamingResVersion_, persistent)
                            ? persistent
                            : streamingResVersion_;
    files_.RecordResVersion(clientResVersion_);
}

void AssetbundleUpdater::PassNoticeVersion() {
    const std::string notice = files_.ReadNoticeVersion();
    ChannelManager::instance().noticeVersion = notice.empty() ? VersionFiles::kDefaultNoticeVersion : notice;
}

eng::Routine AssetbundleUpdater::FetchServerAddresses() {
    const std::string url = URLSetting::UrlListAddress(static_cast<std::int64_t>(timeStamp_));
    std::string body, error;
    co_await Fetch(url, kUrlListTimeoutSeconds, body, error);
    std::optional<UrlList> list;
    if (error.empty()) {
        list = UrlList::Parse(body, &error);
        if (!list) Logger::LogError("The URL list from {0} is unusable: {1}", url, error);
    }
    // An unreachable or unusable list leaves the defaults: no resource server, so no update. The fallback folder
    // is a bare relative path, which the requests would read from the current folder: nothing is asked of it,
    // and the manager gets no download address.
    needAppVersionToUpdate_ = list ? list->NeedVersion : kDefaultNeedVersion;
    hasResourceServer_ = list.has_value();
    if (list) {
        URLSetting::UseResourceServer(list->Url);
    } else {
        URLSetting::UseResourceServerFallback();
    }
    AssetBundleManager::Instance().SetDownloadUrl(hasResourceServer_ ? URLSetting::SERVER_RESOURCE_URL : "");
}

eng::Routine AssetbundleUpdater::FetchServerResVersion() {
    std::string body, error;
    co_await Fetch(URLSetting::ServerResVersionAddress(), 0, body, error);
    if (error.empty()) serverResVersion_ = VersionFiles::CleanServerResVersion(body);
}

// An application older than the server requires never takes resource updates.
void AssetbundleUpdater::DecideUpdate() {
    needUpdateGame_ = MayTakeResourceUpdates(clientAppVersion_, needAppVersionToUpdate_) &&
                      BuildUtils::CheckIsNewVersion(clientResVersion_, serverResVersion_);
}

// ----- the resource update -----

eng::Routine AssetbundleUpdater::UpdateResources() {
    co_await DownloadHostManifest();
    ListChangedBundles();
    if (needDownloadList_.empty()) {
        // The same content under a newer version: it is still recorded, and everything reloaded.
        co_await FinishUpdate();
        co_return;
    }
    co_await MeasureDownload();
    co_await UpdateTips::ConfirmDownloadSize(KBSizeToString(downloadSize_));
    co_await DownloadBundles();
    co_await FinishUpdate();
    co_await FetchUpdateNotice();
}

eng::Routine AssetbundleUpdater::DownloadHostManifest() {
    const auto stamp = static_cast<std::int64_t>(timeStamp_);
    const std::string url = URLSetting::ServerManifestAddress(stamp);
    const std::string signatureUrl =
        URLSetting::SERVER_RESOURCE_URL + ManifestSignature::kSignatureFileName + "?v" + std::to_string(stamp);
    // A manifest that cannot be had, or fails its signature, is asked for again: recording the server's version
    // without its bundles would leave the old content under the new version.
    while (true) {
        FetchFailure failure;
        co_await TryHostManifest(url, signatureUrl, failure);
        if (failure.reason.empty()) {
            statistics_.failure.clear();
            co_return;
        }
        statistics_.failure = FailureText(failure.name, failure.url, failure.reason);
        co_await UpdateTips::AskToRetryCheck();
        Logger::LogError("Download host manifest :  {0}\n from url : {1}\n err : {2}", failure.name, failure.url,
                         failure.reason);
    }
}

// The failure names the manifest, unless it was its signature that could not be had.
eng::Routine AssetbundleUpdater::TryHostManifest(std::string url, std::string signatureUrl, FetchFailure& failure) {
    failure = {VersionFiles::kManifestFileName, url, {}};
    std::string bytes, signature;
    co_await Fetch(url, 0, bytes, failure.reason);
    if (!failure.reason.empty()) co_return;
    co_await Fetch(signatureUrl, 0, signature, failure.reason);
    if (!failure.reason.empty()) {
        failure.name = ManifestSignature::kSignatureFileName;
        failure.url = signatureUrl;
        co_return;
    }
    failure.reason = LoadHostManifest(std::move(bytes), signature);
}

std::string AssetbundleUpdater::LoadHostManifest(std::string bytes, const std::string& signature) {
    if (!ManifestSignature::Verify(bytes, signature, manifestPublicKey_)) {
        return manifestPublicKey_.empty() ? "no manifest public key is configured"
                                          : "the manifest's signature does not verify";
    }
    std::string error;
    const std::unique_ptr<eng::AssetBundle> bundle =
        eng::AssetBundle::LoadFromMemory(bytes, VersionFiles::kManifestFileName, &error);
    if (!bundle) return error;
    hostManifest_.LoadFromAssetbundle(bundle.get(), &error);
    if (!error.empty()) return error;
    // A script's replacement of the loading may leave it without a catalogue and without a reason.
    if (!hostManifest_.IsLoaded()) return "the manifest bundle holds no catalogue";
    hostManifest_.SaveBytes(std::move(bytes));
    return {};
}

void AssetbundleUpdater::ListChangedBundles() {
    needDownloadList_ = AssetBundleManager::Instance().curManifest().CompareTo(hostManifest_);
    std::erase(needDownloadList_, std::string());
}

eng::Routine AssetbundleUpdater::MeasureDownload() {
    std::map<std::string, int> sizes;
    co_await DownloadSizeTable(sizes);
    downloadSize_ = DownloadSize(sizes, needDownloadList_);
}

// Without the size table the player cannot be told the size, so it is asked for until it comes.
eng::Routine AssetbundleUpdater::DownloadSizeTable(std::map<std::string, int>& sizes) {
    const std::string url = URLSetting::SizeTableAddress();
    while (true) {
        std::string body, error;
        co_await Fetch(url, 0, body, error);
        if (error.empty()) {
            sizes = ParseSizeTable(body);
            statistics_.failure.clear();
            co_return;
        }
        statistics_.failure = FailureText(VersionFiles::kAssetbundleSizeFileName, url, error);
        co_await UpdateTips::AskToRetryCheck();
        Logger::LogError("Download assetbundls_size :  {0}\n from url : {1}\n err : {2}",
                         VersionFiles::kAssetbundleSizeFileName, url, error);
    }
}


eng::Routine AssetbundleUpdater::DownloadBundles() {
    SetStatus("更新中...");
    SetProgress(0);
    ShowProgressBar(true);
    totalDownloadCount_ = static_cast<int>(needDownloadList_.size());
    finishedDownloadCount_ = 0;
    co_await RunDownloadPass();
    SetProgress(1);
}

eng::Routine AssetbundleUpdater::RunDownloadPass() {
    while (true) {
        StartDownloadPass();
        co_await eng::Until{[this] { return !isDownloading_; }};
        if (needDownloadList_.empty()) {
            statistics_.failure.clear();
            co_return;
        }
        statistics_.failure = FormatText("{0} of {1} bundles could not be downloaded; the last: {2}",
                                         needDownloadList_.size(), totalDownloadCount_, lastBundleFailure_);
        RecordFailedUpdate();
        co_await UpdateTips::AskToRetryUpdate();
        // The next start checks again; a platform that keeps the application running gets another pass.
        SDK::QuitGame();
    }
}

// The pass itself runs in the frame step (StepDownloadPass) until nothing is in flight.
void AssetbundleUpdater::StartDownloadPass() {
    downloadingRequest_.clear();
    hasError_ = false;
    isDownloading_ = true;
}

// Nothing counts as updated: the persistent version falls back to the installed one, so that the next start
// checks again from there, and the failure flag is saved at once in case the application is closed.
void AssetbundleUpdater::RecordFailedUpdate() {
    MarkUpdateFailed();
    eng::Engine::Get().Settings().Save();
    files_.RecordResVersion(streamingResVersion_);
}

// An install that fails (a full disk) ends like a failed pass: the content in use stays the previous version.
eng::Routine AssetbundleUpdater::FinishUpdate() {
    SetStatus("正在准备资源...");
    std::string error;
    while (!InstallServerVersion(error)) {
        statistics_.failure = "the update could not be installed: " + error;
        RecordFailedUpdate();
        co_await UpdateTips::AskToRetryUpdate();
        SDK::QuitGame();
    }
    statistics_.failure.clear();
    co_await ReloadResourcesAndScripts();
}

// The server's manifest and version record join the staged bundles, and the whole set moves into place.
bool AssetbundleUpdater::InstallServerVersion(std::string& error) {
    eng::SettingsStore& settings = eng::Engine::Get().Settings();
    settings.SetInt(URLSetting::TEST_MODE_KEY, 0);
    if (!files_.InstallStaged(hostManifest_.manifestBytes.value_or(""), serverResVersion_, error)) return false;
    clientResVersion_ = serverResVersion_;
    settings.SetInt(UPDATE_FAIL_KEY, 0);
    return true;
}

// The resource system reads the new manifest, and the scripts start over from the new script bundle.
eng::Routine AssetbundleUpdater::ReloadResourcesAndScripts() {
    AssetBundleManager& manager = AssetBundleManager::Instance();
    co_await manager.Cleanup();
    co_await manager.Initialize();
    LuaManager& lua = LuaManager::Instance();
    manager.SetAssetBundleResident(lua.AssetbundleName(), true);
    BaseAssetBundleAsyncLoader* loader = manager.LoadAssetBundleAsync(lua.AssetbundleName());
    if (loader) {
        co_await loader;
        loader->Dispose();
    }
    lua.Restart();
    lua.StartHotfix(false);
}

eng::Routine AssetbundleUpdater::FetchUpdateNotice() {
    if (URLSetting::NOTICE_URL.empty()) co_return;
    std::string body, error;
    co_await Fetch(URLSetting::UpdateNoticeAddress(static_cast<std::int64_t>(timeStamp_)), 0, body, error);
    if (error.empty()) files_.WriteUpdateNotice(body);
}

void AssetbundleUpdater::StartGame() {
    SetStatus("加载中...");
    Logger::clientVersion = clientAppVersion_;
    ChannelManager::instance().resVersion = clientResVersion_;
    statistics_.resVersionAfter = clientResVersion_;
    statistics_.gameStarted = true;
    LuaManager::Instance().StartGame();
    CustomDataStructHelper::Startup();
    UpdateTips::Close();
    eng::Destroy(Owner(), kLaunchScreenLinger);
}

// ----- the download pass, one frame at a time -----

void AssetbundleUpdater::StepDownloadPass() {
    CollectFinishedDownloads();
    if (hasError_) {
        MarkUpdateFailed();
    } else {
        StartDownloads();
    }
    if (downloadingRequest_.empty()) isDownloading_ = false;
    SetProgress(DownloadProgress());
}

// From the end, so that removing one leaves the ones still to look at where they were.
void AssetbundleUpdater::CollectFinishedDownloads() {
    for (std::size_t i = downloadingRequest_.size(); i-- > 0;) {
        ResourceWebRequester* request = downloadingRequest_[i];
        if (!request->IsDone()) continue;
        downloadingRequest_.erase(downloadingRequest_.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string name = request->assetbundleName;
        const std::string error = request->error();
        if (!error.empty()) {
            Logger::LogError("Error when downloading file : {0}\n from url : {1}\n err : {2}", name, request->url,
                             error);
            lastBundleFailure_ = FailureText(name, request->url, error);
            RequeueFailedDownload(name);
        } else if (AcceptDownload(name, request->bytes().value_or(std::string_view()))) {
            ++finishedDownloadCount_;
        } else {
            RequeueFailedDownload(name);
        }
        request->Dispose();
    }
}

bool AssetbundleUpdater::AcceptDownload(const std::string& name, std::string_view bytes) {
    if (eng::ContentHash::OfBytes(bytes) != hostManifest_.GetAssetBundleHash(name)) {
        Logger::LogError("The downloaded bundle {0} does not match the server manifest's content hash", name);
        lastBundleFailure_ = name + " does not match the server manifest's content hash";
        return false;
    }
    std::string error;
    if (!files_.StageBundle(name, bytes, error)) {
        lastBundleFailure_ = name + " could not be written: " + error;
        return false;
    }
    ++statistics_.bundlesDownloaded;
    statistics_.bytesDownloaded += static_cast<std::int64_t>(bytes.size());
    return true;
}

// The pass fails, and the name stays on the list, which is how the end of the pass knows.
void AssetbundleUpdater::RequeueFailedDownload(const std::string& name) {
    hasError_ = true;
    needDownloadList_.push_back(name);
}

void AssetbundleUpdater::StartDownloads() {
    AssetBundleManager& manager = AssetBundleManager::Instance();
    while (downloadingRequest_.size() < MAX_DOWNLOAD_NUM && !needDownloadList_.empty()) {
        const std::string name = needDownloadList_.back();
        needDownloadList_.pop_back();
        // The manager refuses (and logs) a name that would leave the server or the persistent folder; the
        // manifest's catalogue refuses such names already, so this is the second line of defence.
        ResourceWebRequester* request = manager.DownloadAssetBundleAsync(name);
        if (!request) {
            lastBundleFailure_ = name + " could not be requested";
            RequeueFailedDownload(name);
            return;
        }
        downloadingRequest_.push_back(request);
    }
}

float AssetbundleUpdater::DownloadProgress() const {
    if (totalDownloadCount_ <= 0) return 0;
    float done = static_cast<float>(finishedDownloadCount_);
    for (const ResourceWebRequester* request : downloadingRequest_) done += request->Progress();
    return done / static_cast<float>(totalDownloadCount_);
}

void AssetbundleUpdater::MarkUpdateFailed() { eng::Engine::Get().Settings().SetInt(UPDATE_FAIL_KEY, 1); }

// ----- web requests -----

eng::Routine AssetbundleUpdater::Fetch(std::string url, int timeout, std::string& body, std::string& error) {
    ResourceWebRequester* request = AssetBundleManager::Instance().DownloadWebResourceAsync(url, timeout);
    if (!request) {
        error = "the request could not be made";
        co_return;
    }
    co_await request;
    error = request->error();
    if (error.empty()) body = std::string(request->bytes().value_or(std::string_view()));
    request->Dispose();
}

// ----- operations the check does not use -----

eng::Routine AssetbundleUpdater::InitSDK() {
    auto ready = std::make_shared<bool>(false);
    ChannelManager::instance().InitSDK([ready] { *ready = true; });
    co_await eng::Until{[ready] { return *ready; }};
}

void AssetbundleUpdater::DownloadGame() {
    if (kPatchDownloadGame.Run(this)) return;
    StartRoutine(PackageDownload());
}

eng::Routine AssetbundleUpdater::PackageDownload() {
    if (onMeteredNetwork) co_await UpdateTips::ConfirmMeteredDownload();
    SetProgress(0);
    ShowProgressBar(true);
    SetStatus("下载中...");
    StartPackageDownload();
}

// The channel answers later, perhaps once the launch screen is gone: its callbacks hold the updater weakly.
void AssetbundleUpdater::StartPackageDownload() {
    ChannelManager& channel = ChannelManager::instance();
    const std::string fileName = FormatText(APK_FILE_PATH, channel.channelName(), serverAppVersion_);
    const eng::Ref<AssetbundleUpdater> self(this);
    auto failed = [self] {
        if (!self) return;
        UpdateTips::OfferPackageRetry([self] {
            if (self) self->DownloadGame();
        });
    };
    auto succeeded = [failed] {
        UpdateTips::OfferInstall([failed] { ChannelManager::instance().InstallGame(nullptr, failed); });
    };
    auto progressed = [self](int progress) {
        if (self) self->SetProgress(static_cast<float>(progress));
    };
    channel.StartDownloadGame(URLSetting::APP_DOWNLOAD_URL, succeeded, failed, progressed, fileName);
}

// ----- the launch screen -----

void AssetbundleUpdater::SetStatus(const std::string& status) {
    if (statusText_) statusText_->SetText(status);
}

void AssetbundleUpdater::SetProgress(float value) {
    if (progressBar_) progressBar_->SetValue(value);
}

void AssetbundleUpdater::ShowProgressBar(bool show) {
    if (progressBar_) progressBar_->Owner().SetActive(show);
}

}  // namespace thimbra
