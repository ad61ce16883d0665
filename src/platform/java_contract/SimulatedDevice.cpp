#include "src/platform/java_contract/SimulatedDevice.h"

#include <httplib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/AtomicFileWriter.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaStandardClasses.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra::java_contract {

struct SimulatedDevice::State {
    std::filesystem::path downloadFolder;
    eng::JavaBridge* bridge = nullptr;

    mutable std::mutex mutex;
    std::vector<DeviceCall> calls;
    std::optional<std::filesystem::path> downloadedPackage;
    std::jthread download;

    void Record(const std::string& target, const std::string& method, const eng::JavaArgs& args) {
        DeviceCall call{target, method, {}};
        for (const eng::JavaValue& value : args) {
            call.arguments.push_back(eng::JavaStringText(value).value_or("<" + value.TypeName() + ">"));
        }
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    bool HasPackage() const {
        std::lock_guard lock(mutex);
        return downloadedPackage.has_value();
    }
    void Answer(const char* method, std::string argument) const {
        bridge->SendMessage(kListenerObject, method, std::move(argument));
    }
};

namespace {

using State = SimulatedDevice::State;

struct SplitUrl {
    std::string origin;  // scheme://host[:port]
    std::string path;
};

std::optional<SplitUrl> SplitHttpUrl(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    const std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::size_t pathStart = url.find('/', schemeEnd + 3);
    if (pathStart == std::string::npos) return SplitUrl{url, "/"};
    return SplitUrl{url.substr(0, pathStart), url.substr(pathStart)};
}

// The game names the file; the device keeps it inside its download folder whatever the name says.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Downloads into a temporary file first, so a half-written package never carries the package's name.
bool Download(State& state, const SplitUrl& url, const std::filesystem::path& target) {
    eng::AtomicFileWriter file;
    if (!file.Open(target)) return false;
    httplib::Client client(url.origin);
    int lastPercent = -1;
    const httplib::Result result = client.Get(
        url.path, [&file](const char* data, std::size_t length) { return file.Write(data, length); },
        [&](std::uint64_t received, std::uint64_t total) {
            const int percent = total > 0 ? static_cast<int>(received * 100 / total) : 0;
            if (percent != lastPercent) state.Answer(kDownloadGameProgressCallback, std::to_string(percent));
            lastPercent = percent;
            return true;
        });
    if (!result || result->status != 200) return false;
    return file.Commit();
}

void StartDownload(const std::shared_ptr<State>& state, const eng::JavaArgs& args) {
    const std::optional<std::string> url = args.size() > 0 ? eng::JavaStringText(args[0]) : std::nullopt;
    const std::optional<std::string> saveName = args.size() > 1 ? eng::JavaStringText(args[1]) : std::nullopt;
    const std::optional<SplitUrl> split = url ? SplitHttpUrl(*url) : std::nullopt;
    if (!split || !saveName || !IsPlainFileName(*saveName)) {
        state->Answer(kDownloadGameCallback, kFailureCode);
        return;
    }
    // One download at a time, as the channel layer tracks one: a new one waits for the last to end
    // (outside the lock, which the ending download takes to record its package).
    std::jthread previous;
    {
        std::lock_guard lock(state->mutex);
        previous = std::move(state->download);
    }
    if (previous.joinable()) previous.join();
    std::lock_guard lock(state->mutex);
    state->download = std::jthread([state, target = state->downloadFolder / *saveName, where = *split] {
        std::error_code error;
        std::filesystem::create_directories(state->downloadFolder, error);
        const bool ok = Download(*state, where, target);
        if (ok) {
            std::lock_guard packageLock(state->mutex);
            state->downloadedPackage = target;
        }
        state->Answer(kDownloadGameCallback, ok ? kSuccessCode : kFailureCode);
    });
}

// A static method that is only recorded; `result` is what it returns.
eng::JavaClassDefinition::StaticMethod Recorded(const std::shared_ptr<State>& state, std::string target,
                                                std::string method, eng::JavaValue result = {}) {
    return [state, target = std::move(target), method = std::move(method), result](const eng::JavaArgs& args) {
        state->Record(target, method, args);
        return eng::JavaResult(result);
    };
}

eng::JavaClassDefinition BridgeClass(const std::shared_ptr<State>& state) {
    eng::JavaClassDefinition definition(kBridgeClass);
    for (const char* method : {kVibrator, kSentDataRangersEvent, kUserAgreed, kInitRewardVideoAd,
                               kLoadRewardVideoAd, kShowRewardVideoAd}) {
        definition.AddStaticMethod(method, Recorded(state, "CSharpBridge", method));
    }
    definition.AddStaticMethod(kInitRangersSdk, Recorded(state, "CSharpBridge", kInitRangersSdk, "simulated"));
    return definition;
}

eng::JavaClassDefinition PushManagerClass(const std::shared_ptr<State>& state) {
    eng::JavaClassDefinition definition(kPushManagerClass);
    for (const char* method : {kInitPushManager, kAddPush, kRemovePush, kRemoveAllPush, kExitGame}) {
        definition.AddStaticMethod(method, Recorded(state, "PushNotifacationManager", method));
    }
    return definition;
}

eng::JavaClassDefinition ActivityClass(const std::shared_ptr<State>& state) {
    eng::JavaClassDefinition definition(SimulatedDevice::kActivityClass);
    definition
        .AddMethod(kTestChannelInit,
                   [state](eng::JavaObject&, const eng::JavaArgs& args) {
                       state->Record("Activity", kTestChannelInit, args);
                       state->Answer(kInitCallback, kSuccessCode);
                       return eng::JavaResult();
                   })
        .AddMethod(kDownloadGame,
                   [state](eng::JavaObject&, const eng::JavaArgs& args) {
                       state->Record("Activity", kDownloadGame, args);
                       StartDownload(state, args);
                       return eng::JavaResult();
                   })
        .AddMethod(kInstallApk, [state](eng::JavaObject&, const eng::JavaArgs& args) {
            state->Record("Activity", kInstallApk, args);
            const bool havePackage = state->HasPackage();
            state->Answer(kInstallApkCallback, havePackage ? kSuccessCode : kFailureCode);
            return eng::JavaResult();
        });
    return definition;
}

}  // namespace

SimulatedDevice::SimulatedDevice(std::filesystem::path downloadFolder) : state_(std::make_shared<State>()) {
    state_->downloadFolder = std::move(downloadFolder);
}

SimulatedDevice::~SimulatedDevice() {
    std::jthread running;
    {
        std::lock_guard lock(state_->mutex);
        running = std::move(state_->download);
    }
}

void SimulatedDevice::Install(eng::JavaBridge& bridge) {
    state_->bridge = &bridge;
    bridge.DefineClass(BridgeClass(state_));
    bridge.DefineClass(PushManagerClass(state_));
    bridge.DefineClass(std::move(eng::JavaClassDefinition(kBuildVersionClass).AddStaticField(kSdkInt, kApiLevel)));
    bridge.DefineClass(ActivityClass(state_));
    bridge.SetCurrentActivity(bridge.NewObject(kActivityClass).object);
}

std::vector<DeviceCall> SimulatedDevice::Calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

std::string SimulatedDevice::Summary() const {
    std::vector<std::pair<std::string, int>> counts;
    for (const DeviceCall& call : Calls()) {
        const std::string name = call.target + "." + call.method;
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == name; });
        if (found == counts.end()) {
            counts.emplace_back(name, 1);
        } else {
            ++found->second;
        }
    }
    std::string summary;
    for (const auto& [name, count] : counts) summary += name + " x" + std::to_string(count) + "\n";
    return summary;
}

std::optional<std::filesystem::path> SimulatedDevice::DownloadedPackage() const {
    std::lock_guard lock(state_->mutex);
    return state_->downloadedPackage;
}

}  // namespace thimbra::java_contract
