#pragma once

#include <functional>
#include <memory>
#include <string>

#include "src/base/Singleton.h"
#include "src/platform/BaseChannel.h"

namespace thimbra {

// The channel façade for the launch, the update flow and the scripts: the channel this build belongs to,
// the versions of the running installation, starting the channel's SDK, and downloading and installing a
// whole application package. Results come back from the Java side through AndroidSDKListener and are
// turned into the callbacks the caller gave. At most one download-or-install action is tracked: starting
// another replaces its callbacks, and after any result all three are empty. Main thread only.
class ChannelManager : public Singleton<ChannelManager> {
public:
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(int)>;

    // The channel's answers while there is no channel.
    static constexpr bool kNoChannelIsInternal = true;
    static constexpr const char* kNoChannelProductName = "gantrykit";
    static constexpr bool kNoChannelIsGooglePlay = false;

    using Singleton<ChannelManager>::Init;
    // Stores the name and creates its channel; on success makes sure the listener exists. A name that is no
    // channel logs CreateChannel's error and leaves the manager without a channel (and without listener).
    bool Init(const std::string& channelName);
    // A new channel for the name of a ChannelType member (exact case) or its number; otherwise the error
    // is logged and nothing is created.
    std::unique_ptr<BaseChannel> CreateChannel(const std::string& channelName);

    bool IsInternalVersion();
    std::string GetProductName();
    bool IsGooglePlay();

    // Keeps `callback` (replacing one still waiting) and starts the channel's SDK; the Java side answers
    // with InitCallback. Without a channel the error is logged and the callback is dropped.
    void InitSDK(Callback callback);
    // Records the channel in the logger; runs the waiting InitSDK callback once. `msg` is not used.
    void OnInitSDKCompleted(const std::string& msg);

    void StartDownloadGame(const std::string& url, Callback succeed, Callback fail, ProgressCallback progress,
                           const std::string& saveName);
    void OnDownloadGameProgressValueChange(int progress);
    void OnDownloadGameFinished(bool succeed);
    // Keeps the download's progress callback as it was.
    void InstallGame(Callback succeed, Callback fail);
    void OnInstallGameFinished(bool succeed);

    // Left to the scripts, which install their own handling for these through the patch hook.
    void OnLogin(const std::string& msg);
    void OnLoginOut(const std::string& msg);
    void OnSDKPay(const std::string& msg);
    void Dispose();

    BaseChannel* channel() const { return channel_.get(); }
    const std::string& channelName() const { return channelName_; }

    // Plain values; empty until set (the versions by the launch and the update flow, svnVersion by the
    // scripts).
    std::string noticeVersion;
    std::string resVersion;
    std::string appVersion;
    std::string svnVersion;

private:
    void OnActionFinished(bool succeed);
    // The channel, or nothing after logging that the operation needs one.
    BaseChannel* RequireChannel(const char* operation);

    std::unique_ptr<BaseChannel> channel_;
    std::string channelName_;
    Callback onInitCompleted;
    Callback onActionSucceed;
    Callback onActionFailed;
    ProgressCallback onActionProgressValueChange;
};

}  // namespace thimbra
