/*
 * Defines Java classes in the bridge whose methods record each call and then act on one State
 * shared by them all. Once Install has run, game calls enter through Recorded, RecordedThen or the
 * activity's lambdas. Results leave in two ways: Answer sends scene messages about initialization,
 * downloads and installs, while the advert functions post handler calls to the callback thread.
 * The State mutex is not recursive, so Record, HasPackage and the work functions lock it
 * themselves and must be called without it.
 */
#include "src/platform/java_contract/SimulatedDevice.h"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/DelayedTaskThread.h"
#include "engine/core/AtomicFileWriter.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaStandardClasses.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra::java_contract {

// The mutex guards what changes while the game runs. downloadFolder and bridge are read without
// it, because the constructor and Install set them before any class is defined. The class lambdas
// and the download thread share ownership, so State can outlive the SimulatedDevice.
struct SimulatedDevice::State {
    std::filesystem::path downloadFolder;
    eng::JavaBridge* bridge = nullptr;

    mutable std::mutex mutex;
    std::vector<DeviceCall> calls;
    std::optional<std::filesystem::path> downloadedPackage;
    std::jthread download;
    std::vector<DeviceNotification> notifications;

    // The advert network.
    AdvertSettings adverts;
    // Both handlers stay null until InitRewardVideoAd passes them; each later call of it replaces
    // both.
    eng::JavaProxyPtr loadHandler;
    eng::JavaProxyPtr interactionHandler;
    bool advertLoaded = false;
    // The SDK's callback thread; gone once the device is being destroyed.
    std::unique_ptr<eng::DelayedTaskThread> callbacks;

    // Calls a handler of the game on the callback thread after `delay`. Under `mutex`.
    void CallBack(std::chrono::milliseconds delay, eng::JavaProxyPtr handler, std::string method,
                  eng::JavaArgs args = {}) {
        // The destructor takes callbacks away, and a handler may not have been given yet; either
        // way the call is dropped silently.
        if (!callbacks || !handler) return;
        // The task owns its handler and arguments and runs without the mutex, so a handler can
        // call into the device again, for example to load the next advert.
        callbacks->Post(delay, [handler = std::move(handler), method = std::move(method), args = std::move(args)] {
            handler->Invoke(method, args);
        });
    }

    void Record(const std::string& target, const std::string& method, const eng::JavaArgs& args) {
        DeviceCall call{target, method, {}};
        for (const eng::JavaValue& value : args) {
            // An argument that has no string text is kept as its type name in angle brackets, so
            // the later arguments keep their positions.
            call.arguments.push_back(eng::JavaStringText(value).value_or("<" + value.TypeName() + ">"));
        }
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    bool HasPackage() const {
        std::lock_guard lock(mutex);
        return downloadedPackage.has_value();
    }
    // Needs bridge, so Install must have run. It takes no lock, which lets the download thread and
    // the activity's methods both use it.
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
    // Only the whole names "." and ".." are refused, so "a..b" passes. Both kinds of slash are
    // refused on each platform.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Downloads into a temporary file first, so a half-written package never carries the package's name.
bool Download(State& state, const SplitUrl& url, const std::filesystem::path& target) {
    eng::AtomicFileWriter file;
    if (!file.Open(target)) return false;
    httplib::Client client(url.origin);
    // Starts at -1 so that the first report, even one of 0 percent, differs from it and is sent.
    int lastPercent = -1;
    const httplib::Result result = client.Get(
        url.path, [&file](const char* data, std::size_t length) { return file.Write(data, length); },
        [&](std::uint64_t received, std::uint64_t total) {
            // Multiplies in 64 bits before dividing: 512 of 2048 bytes gives 51200 / 2048 = 25. An
            // unknown total arrives as 0 and counts as 0 percent, so such a download sends a
            // single progress message. Repeats of the same percentage are not sent.
            const int percent = total > 0 ? static_cast<int>(received * 100 / total) : 0;
            if (percent != lastPercent) state.Answer(kDownloadGameProgressCallback, std::to_string(percent));
            lastPercent = percent;
            return true;
        });
    // The body of an error page such as a 404 goes through the same writer, so the status must be
    // checked before Commit gives the file its final name.
    if (!result || result->status != 200) return false;
    return file.Commit();
}

// Answers failure at once for a missing argument, an unusable URL or a file name with a path in
// it. Otherwise the outcome comes later from the download thread, which sends exactly one
// DownloadGameCallback after its progress messages.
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
    // The caller blocks here until the earlier download has ended and sent its own answer.
    if (previous.joinable()) previous.join();
    std::lock_guard lock(state->mutex);
    // The thread holds its own reference to State, and State holds the thread. The destructor
    // breaks this cycle by moving the thread out.
    state->download = std::jthread([state, target = state->downloadFolder / *saveName, where = *split] {
        std::error_code error;
        // The error code overload does not throw, which would end the program from this thread. If
        // the folder could not be made, opening the file fails and the game gets the failure code.
        std::filesystem::create_directories(state->downloadFolder, error);
        const bool ok = Download(*state, where, target);
        if (ok) {
            // The package is recorded before the answer goes out, so an InstallApk sent in reply
            // to success finds it. A failed download leaves the earlier package recorded.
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

// A static method that is recorded and then does `work`.
eng::JavaClassDefinition::StaticMethod RecordedThen(const std::shared_ptr<State>& state, std::string target,
                                                    std::string method,
                                                    std::function<eng::JavaResult(State&, const eng::JavaArgs&)> work) {
    return [state, target = std::move(target), method = std::move(method), work = std::move(work)](
               const eng::JavaArgs& args) {
        // Recording comes first and releases the mutex before work locks it again. It also means
        // that a call which then fails or is never answered still shows up in Calls().
        state->Record(target, method, args);
        return work(*state, args);
    };
}

// Gives null when the argument is missing or is not a proxy, so callers need no range check.
eng::JavaProxyPtr ProxyArgument(const eng::JavaArgs& args, std::size_t index) {
    const eng::JavaProxyPtr* proxy = index < args.size() ? args[index].As<eng::JavaProxyPtr>() : nullptr;
    return proxy ? *proxy : nullptr;
}

eng::JavaResult InitAdverts(State& state, const eng::JavaArgs& args) {
    std::lock_guard lock(state.mutex);
    // Argument 0 is the placement id, which is recorded but not used here; the handlers follow at
    // 1 and 2.
    state.loadHandler = ProxyArgument(args, 1);
    state.interactionHandler = ProxyArgument(args, 2);
    return {};
}

// Each load request is answered after the load time, unless the settings say it never is.
eng::JavaResult LoadAdvert(State& state, const eng::JavaArgs&) {
    std::lock_guard lock(state.mutex);
    // A reference, so the countdowns below change the stored settings. Unanswered loads are used
    // up before failed ones: with one of each, the first request gets no answer, the second an
    // error and the third an advert.
    AdvertSettings& settings = state.adverts;
    if (settings.unansweredLoads > 0) {
        --settings.unansweredLoads;
        return {};
    }
    if (settings.failedLoads > 0) {
        --settings.failedLoads;
        state.CallBack(settings.loadTime, state.loadHandler, kOnRewardVideoAdLoadError,
                       {std::int32_t{20001}, "no advert to fill the placement"});
        return {};
    }
    if (!state.callbacks) return {};
    // Capturing State by reference relies on the destructor ending the callback thread while
    // state_ still keeps State alive.
    state.callbacks->Post(settings.loadTime, [&state] {
        eng::JavaProxyPtr handler;
        {
            std::lock_guard answerLock(state.mutex);
            // The advert counts as loaded only when the answer is due, so a show request made
            // during the load time still fails. This is a flag, not a count: two loads in a row
            // allow one show.
            state.advertLoaded = true;
            handler = state.loadHandler;
        }
        // Invoked after the lock is released, since a handler that shows the advert straight away
        // would otherwise wait for the mutex its own thread holds. The handler is the one set at
        // answer time, while a load error goes to the one set at request time.
        if (handler) handler->Invoke(kOnRewardVideoAdLoaded);
    });
    return {};
}

// Shows the loaded advert: on screen after the show time, then reward (when earned), end and close after the
// watch time. Without a loaded advert the show fails at once.
eng::JavaResult ShowAdvert(State& state, const eng::JavaArgs&) {
    std::lock_guard lock(state.mutex);
    const AdvertSettings& settings = state.adverts;
    const eng::JavaProxyPtr& handler = state.interactionHandler;
    if (!state.advertLoaded) {
        state.CallBack(std::chrono::milliseconds(0), handler, kOnAdFailed, {std::int32_t{40001}, "no advert loaded"});
        return {};
    }
    // Showing uses the advert up, so a second show without a new load ends in onAdFailed.
    state.advertLoaded = false;
    state.CallBack(settings.showTime, handler, kOnAdShown);
    // Both delays count from the show request: with the defaults the advert appears after 100 ms
    // and ends after 100 + 500 = 600 ms. They are fixed here, so later settings do not move an
    // advert already showing.
    const std::chrono::milliseconds end = settings.showTime + settings.watchTime;
    // Reward, completion and close share one delay and are posted in this order; without a reward
    // only the last two are sent.
    if (settings.rewarded) state.CallBack(end, handler, kOnAdReward);
    state.CallBack(end, handler, kOnAdVideoComplete);
    state.CallBack(end, handler, kOnAdClosed);
    return {};
}

eng::JavaClassDefinition BridgeClass(const std::shared_ptr<State>& state) {
    eng::JavaClassDefinition definition(kBridgeClass);
    for (const char* method : {kVibrator, kSentDataRangersEvent, kUserAgreed}) {
        definition.AddStaticMethod(method, Recorded(state, "CSharpBridge", method));
    }
    // The contract has this method return a String, so it gets a fixed text where the other
    // recorded methods of this class keep the default result.
    definition.AddStaticMethod(kInitRangersSdk, Recorded(state, "CSharpBridge", kInitRangersSdk, "simulated"));
    definition.AddStaticMethod(kInitRewardVideoAd, RecordedThen(state, "CSharpBridge", kInitRewardVideoAd, InitAdverts));
    definition.AddStaticMethod(kLoadRewardVideoAd, RecordedThen(state, "CSharpBridge", kLoadRewardVideoAd, LoadAdvert));
    definition.AddStaticMethod(kShowRewardVideoAd, RecordedThen(state, "CSharpBridge", kShowRewardVideoAd, ShowAdvert));
    return definition;
}

// One notification per name: scheduling a name again replaces the earlier one.
eng::JavaResult AddNotification(State& state, const eng::JavaArgs& args) {
    // Both no argument and an argument that is not a HashMap end as an empty optional, which
    // becomes a Java exception text for the caller.
    std::optional<DeviceNotification> notification = args.empty() ? std::nullopt : eng::JavaHashMapEntries(args[0]);
    if (!notification) return eng::JavaResult::Fail("java.lang.IllegalArgumentException: AddPush takes a HashMap");
    // The subscript adds an empty name when the request has none. Every stored notification
    // therefore has the key, which the at("name") calls here and in RemoveNotification depend on.
    const std::string name = (*notification)["name"];
    std::lock_guard lock(state.mutex);
    auto same = std::find_if(state.notifications.begin(), state.notifications.end(),
                             [&name](const DeviceNotification& kept) { return kept.at("name") == name; });
    // Replacing in place keeps the position: scheduling A, B and then A again leaves the new A
    // ahead of B.
    if (same != state.notifications.end()) {
        *same = std::move(*notification);
    } else {
        state.notifications.push_back(std::move(*notification));
    }
    return {};
}

eng::JavaResult RemoveNotification(State& state, const eng::JavaArgs& args) {
    const std::optional<std::string> name = args.empty() ? std::nullopt : eng::JavaStringText(args[0]);
    if (!name) return eng::JavaResult::Fail("java.lang.IllegalArgumentException: RemovePush takes a String");
    std::lock_guard lock(state.mutex);
    // Removing a name that is not scheduled changes nothing and still succeeds.
    std::erase_if(state.notifications, [&name](const DeviceNotification& kept) { return kept.at("name") == *name; });
    return {};
}

eng::JavaResult RemoveAllNotifications(State& state, const eng::JavaArgs&) {
    std::lock_guard lock(state.mutex);
    // Clears the schedule only; the record of calls stays.
    state.notifications.clear();
    return {};
}

eng::JavaClassDefinition PushManagerClass(const std::shared_ptr<State>& state) {
    constexpr const char* kTarget = "PushNotifacationManager";
    eng::JavaClassDefinition definition(kPushManagerClass);
    // InitPushManager and ExitGame have no effect beyond being recorded; the other three change
    // the list of notifications.
    definition.AddStaticMethod(kInitPushManager, Recorded(state, kTarget, kInitPushManager))
        .AddStaticMethod(kAddPush, RecordedThen(state, kTarget, kAddPush, AddNotification))
        .AddStaticMethod(kRemovePush, RecordedThen(state, kTarget, kRemovePush, RemoveNotification))
        .AddStaticMethod(kRemoveAllPush, RecordedThen(state, kTarget, kRemoveAllPush, RemoveAllNotifications))
        .AddStaticMethod(kExitGame, Recorded(state, kTarget, kExitGame));
    return definition;
}

// The analytics SDK: a device id, and events that are only recorded.
void DefineAnalyticsClasses(eng::JavaBridge& bridge, const std::shared_ptr<State>& state) {
    bridge.DefineClass(std::move(eng::JavaClassDefinition(kAppLogClass)
                                     .AddStaticMethod(kGetDid, Recorded(state, "AppLog", kGetDid,
                                                                        SimulatedDevice::kDeviceId))));
    eng::JavaClassDefinition helper(kWhalerGameHelperClass);
    for (const char* method : {kStartPlay, kEndPlay, kAdButtonClick, kAdShow, kAdShowEnd}) {
        helper.AddStaticMethod(method, Recorded(state, "WhalerGameHelper", method));
    }
    bridge.DefineClass(std::move(helper));
    bridge.DefineClass(std::move(eng::JavaClassDefinition(kGameReportHelperClass)
                                     .AddStaticMethod(kOnEventPurchase,
                                                      Recorded(state, "GameReportHelper", kOnEventPurchase))));
    // The play results are constants of an enum: objects of the result class, handed over as they are.
    bridge.DefineClass(eng::JavaClassDefinition(kPlayResultClass));
    // The class is defined twice because its static fields hold objects of the class itself: the
    // bare definition above lets NewObject make them, and this one carries them as fields.
    eng::JavaClassDefinition results(kPlayResultClass);
    for (const char* name : {kPlayResultSuccess, kPlayResultUncompleted, kPlayResultFail}) {
        results.AddStaticField(name, bridge.NewObject(kPlayResultClass).object);
    }
    bridge.DefineClass(std::move(results));
}

eng::JavaClassDefinition ActivityClass(const std::shared_ptr<State>& state) {
    eng::JavaClassDefinition definition(SimulatedDevice::kActivityClass);
    definition
        .AddMethod(kTestChannelInit,
                   [state](eng::JavaObject&, const eng::JavaArgs& args) {
                       state->Record("Activity", kTestChannelInit, args);
                       // The answer is sent before the method returns, and it is success on each
                       // call.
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
            // Nothing is installed: the answer only tells whether a download has been recorded
            // since the device was made. HasPackage releases the mutex before the message is sent.
            const bool havePackage = state->HasPackage();
            state->Answer(kInstallApkCallback, havePackage ? kSuccessCode : kFailureCode);
            return eng::JavaResult();
        });
    return definition;
}

}  // namespace

SimulatedDevice::SimulatedDevice(std::filesystem::path downloadFolder, std::shared_ptr<eng::TimerClock> clock)
    : state_(std::make_shared<State>()) {
    state_->downloadFolder = std::move(downloadFolder);
    state_->callbacks = std::make_unique<eng::DelayedTaskThread>(std::move(clock));
}

// Takes the download and the callback thread out under the lock, then lets them end after it is
// released, since both may need the mutex to finish. The locals go in reverse order, so the
// callback thread ends first. The download does not look at its stop token, so it is waited for,
// not cut short.
SimulatedDevice::~SimulatedDevice() {
    std::jthread running;
    std::unique_ptr<eng::DelayedTaskThread> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        running = std::move(state_->download);
        callbacks = std::move(state_->callbacks);
    }
}

void SimulatedDevice::Install(eng::JavaBridge& bridge) {
    // Set before any class is defined, because the methods answer through it.
    state_->bridge = &bridge;
    bridge.DefineClass(BridgeClass(state_));
    bridge.DefineClass(PushManagerClass(state_));
    bridge.DefineClass(std::move(eng::JavaClassDefinition(kBuildVersionClass).AddStaticField(kSdkInt, kApiLevel)));
    DefineAnalyticsClasses(bridge, state_);
    bridge.DefineClass(ActivityClass(state_));
    // The activity object can be made only after its class has been defined just above.
    bridge.SetCurrentActivity(bridge.NewObject(kActivityClass).object);
}

std::vector<DeviceCall> SimulatedDevice::Calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

// Counts over a copy of the calls, so the mutex is not held meanwhile. A linear search in a vector
// keeps the order of first calls, which a map would sort away: vibrator, UserAgreed, vibrator
// gives "CSharpBridge.vibrator x2" and then "CSharpBridge.UserAgreed x1".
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

void SimulatedDevice::SetAdvertSettings(const AdvertSettings& settings) {
    std::lock_guard lock(state_->mutex);
    // Replaces the settings as a whole, including what was left of the unanswered and failed load
    // counts.
    state_->adverts = settings;
}

std::vector<DeviceNotification> SimulatedDevice::Notifications() const {
    std::lock_guard lock(state_->mutex);
    return state_->notifications;
}

std::string SimulatedDevice::NotificationSummary() const {
    std::string summary;
    // Each map is copied because the subscript adds missing keys; an absent entry prints as empty
    // text and the stored notification stays as it was. Only the exact text "true" counts as
    // repeating.
    for (DeviceNotification notification : Notifications()) {
        summary += notification["name"] + " (id " + notification["id"] + "): in " + notification["delay"] +
                   (notification["repeat"] == "true" ? ", repeating" : "") + ", \"" + notification["title"] +
                   "\": \"" + notification["body"] + "\"\n";
    }
    return summary;
}

}  // namespace thimbra::java_contract
