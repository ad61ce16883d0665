#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "src/assetbundles/Manifest.h"
#include "src/update/flow/UpdateFiles.h"
#include "src/update/flow/UpdateTips.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace thimbra {

class ResourceWebRequester;

// What one update check did, for the host's report and for tests. Kept after the updater is gone.
struct UpdateStatistics {
    std::string installedResVersion;
    std::string resVersionBefore;
    std::string resVersionAfter;
    int bundlesDownloaded = 0;
    std::int64_t bytesDownloaded = 0;
    bool gameStarted = false;
    // Why the update's latest attempt failed (the file that could not be had and the reason, or the failed
    // download pass); empty once that step succeeded.
    std::string failure;
};

// The launch screen's update driver: settles the local resource version, asks the start-up server where the
// resource server is, compares versions, fetches and checks the server's manifest, downloads the bundles whose
// content changed (at most MAX_DOWNLOAD_NUM at a time) into the persistent root, records the new version,
// reloads the resource system and the scripts, and starts the game. Every question and error is one of
// UpdateTips; every file it writes goes through UpdateFiles. Main thread only; the check is a routine, the
// download pass runs in the frame step.
//
// Downloaded bundles carry code, so nothing from the server is trusted unchecked: the manifest must carry a
// valid detached signature under the configured public key (SetManifestPublicKey), every bundle must match the
// manifest's content hash, and a name that would leave the persistent root fails the pass. The downloads are
// staged and move into place together with the manifest and the version record once all are in (UpdateFiles),
// so a kill or a full disk at any moment leaves the previous version whole or the new one complete.
class AssetbundleUpdater : public eng::Component {
public:
    static constexpr const char* UPDATE_FAIL_KEY = "update_fail_key";
    static constexpr int MAX_DOWNLOAD_NUM = 5;
    static constexpr const char* APK_FILE_PATH = "/gantrykit_{0}_{1}.apk";
    static constexpr int kUrlListTimeoutSeconds = 3;
    static constexpr const char* kStatusTextPath = "content/m_loading_desc";
    static constexpr const char* kProgressBarPath = "content/slider_bar";
    // The caption of every tip whose button tries again.
    static constexpr const char* kRetryButton = UpdateTips::kRetryButton;

    // The public key (PEM) that server manifests must be signed with; without one no update is accepted.
    static void SetManifestPublicKey(std::string publicKeyPem) { manifestPublicKey_ = std::move(publicKeyPem); }
    // Whether the device pays for its data (the package download asks first); the host and tests set it.
    static inline bool onMeteredNetwork = false;
    // The last check's statistics (reset when an updater is created).
    static const UpdateStatistics& Statistics() { return statistics_; }
    // "500K" below 1024, else megabytes with one decimal: "1.5M".
    static std::string KBSizeToString(int kbSize);
    // The size table: bundle name -> kilobytes. Bad lines are logged and skipped (a bad size counts 0).
    static std::map<std::string, int> ParseSizeTable(const std::string& text);
    // The kilobytes to download for the bundles named: their sizes in the table added up (a bundle the table
    // lacks is logged and counts 0). The table is outside input: a negative size counts 0, and the total stops
    // at the largest int.
    static int DownloadSize(const std::map<std::string, int>& sizes, const std::vector<std::string>& names);
    // Whether an application of `clientAppVersion` may take resource updates from a server that requires
    // `needAppVersion`: the same text, or a strictly newer version.
    static bool MayTakeResourceUpdates(const std::string& clientAppVersion, const std::string& needAppVersion);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void StartCheckUpdate();
    void DownloadGame();
    // Finishes once the channel manager reports its SDK ready.
    eng::Routine InitSDK();

    // ----- state, readable by the host and the scripts -----
    const std::string& clientAppVersion() const { return clientAppVersion_; }
    const std::string& clientResVersion() const { return clientResVersion_; }
    const std::string& serverResVersion() const { return serverResVersion_; }
    const std::string& streamingResVersion() const { return streamingResVersion_; }
    const std::string& needAppVersionToUpdate() const { return needAppVersionToUpdate_; }
    bool needUpdateGame() const { return needUpdateGame_; }
    bool isDownloading() const { return isDownloading_; }
    bool hasError() const { return hasError_; }
    int downloadSize() const { return downloadSize_; }
    int totalDownloadCount() const { return totalDownloadCount_; }
    int finishedDownloadCount() const { return finishedDownloadCount_; }
    const std::vector<std::string>& needDownloadList() const { return needDownloadList_; }
    std::size_t inFlightCount() const { return downloadingRequest_.size(); }
    // The progress bar's value, 0 to 1.
    float DownloadProgress() const;

private:
    // What one fetch failed on: the file, its address and why; no reason means it did not fail.
    struct FetchFailure {
        std::string name;
        std::string url;
        std::string reason;
    };

    // The check, step by step.
    eng::Routine CheckUpdate();
    eng::Routine ReadLocalVersions();
    eng::Routine ReadInstalledResVersion();
    void SettleClientResVersion();
    void PassNoticeVersion();
    eng::Routine FetchServerAddresses();
    eng::Routine FetchServerResVersion();
    void DecideUpdate();

    // The resource update, step by step.
    eng::Routine UpdateResources();
    eng::Routine DownloadHostManifest();
    eng::Routine TryHostManifest(std::string url, std::string signatureUrl, FetchFailure& failure);
    // Empty when the bytes are signed, hold a catalogue and are now the host manifest; else why not.
    std::string LoadHostManifest(std::string bytes, const std::string& signature);
    void ListChangedBundles();
    eng::Routine MeasureDownload();
    eng::Routine DownloadSizeTable(std::map<std::string, int>& sizes);
    eng::Routine DownloadBundles();
    eng::Routine RunDownloadPass();
    void StartDownloadPass();
    void RecordFailedUpdate();
    eng::Routine FinishUpdate();
    [[nodiscard]] bool InstallServerVersion(std::string& error);
    eng::Routine ReloadResourcesAndScripts();
    eng::Routine FetchUpdateNotice();
    void StartGame();

    // The download pass's frame step.
    void StepDownloadPass();
    void CollectFinishedDownloads();
    void StartDownloads();
    bool AcceptDownload(const std::string& name, std::string_view bytes);
    void RequeueFailedDownload(const std::string& name);

    eng::Routine PackageDownload();
    void StartPackageDownload();

    // Fetches one whole response; `body` gets it, `error` the failure (empty on success).
    eng::Routine Fetch(std::string url, int timeout, std::string& body, std::string& error);

    void SetStatus(const std::string& status);
    void SetProgress(float value);
    void ShowProgressBar(bool show);
    void MarkUpdateFailed();

    eng::Ref<eng::Text> statusText_;
    eng::Ref<eng::Slider> progressBar_;
    UpdateFiles files_;
    double timeStamp_ = 0;

    std::string clientAppVersion_;
    std::string serverAppVersion_;
    std::string streamingResVersion_;
    std::string clientResVersion_;
    std::string serverResVersion_;
    std::string needAppVersionToUpdate_;
    // The URL list named a resource server; without one nothing is requested from SERVER_RESOURCE_URL.
    bool hasResourceServer_ = false;
    bool needUpdateGame_ = false;
    Manifest hostManifest_;
    std::vector<std::string> needDownloadList_;
    std::vector<ResourceWebRequester*> downloadingRequest_;
    bool isDownloading_ = false;
    bool hasError_ = false;
    int downloadSize_ = 0;
    int totalDownloadCount_ = 0;
    int finishedDownloadCount_ = 0;
    // What went wrong with the latest bundle that failed, for the statistics.
    std::string lastBundleFailure_;

    inline static std::string manifestPublicKey_;
    inline static UpdateStatistics statistics_;
};

}  // namespace thimbra
