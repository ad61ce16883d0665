#include "src/platform/RewardedVideo.h"

#include <chrono>
#include <mutex>

#include "engine/core/OneShotTimer.h"
#include "engine/java/JavaProxy.h"
#include "src/net/Loom.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/java_contract/JavaContract.h"

#ifndef THIMBRA_REWARD_VIDEO_POS_ID
#define THIMBRA_REWARD_VIDEO_POS_ID ""
#endif

namespace thimbra {

namespace contract = java_contract;

const std::string RewardedVideo::PosId = THIMBRA_REWARD_VIDEO_POS_ID;

namespace {

// The game's side of the SDK's two handler interfaces; Java calls them on its own threads.
class RewardVideoLoadListener final : public eng::JavaProxy {
public:
    RewardVideoLoadListener();
};

class RewardVideoInteractionListener final : public eng::JavaProxy {
public:
    RewardVideoInteractionListener();
};

// Module state besides the flags. The lock guards only these pointers: the timer is created on the first
// load, which may come from an SDK thread, and Reset drops it.
struct Handlers {
    std::mutex mutex;
    std::shared_ptr<eng::TimerClock> clock = eng::TimerClock::Steady();
    std::shared_ptr<eng::OneShotTimer> _loadingTimer;
    eng::JavaProxyPtr _loadListener;
    eng::JavaProxyPtr _interactionListener;
};

Handlers& State() {
    static Handlers state;
    return state;
}

void OnLoadTimeOut() { RewardedVideo::_isLoading = false; }

std::shared_ptr<eng::OneShotTimer> LoadingTimer(bool create) {
    Handlers& state = State();
    std::lock_guard lock(state.mutex);
    if (!state._loadingTimer && create) state._loadingTimer = std::make_shared<eng::OneShotTimer>(OnLoadTimeOut, state.clock);
    return state._loadingTimer;
}

void QueueOnMainThread(std::function<void()> work) {
    Loom::QueueOnMainThread([work = std::move(work)](const std::any&) { work(); }, {});
}

void Loaded(bool success) {
    if (success) QueueOnMainThread([] { RewardedVideo::onRewardedVideoAdLoaded.Invoke(); });
    RewardedVideo::_isReady = success;
    if (auto timer = LoadingTimer(false)) timer->Stop();
    RewardedVideo::_isLoading = false;
}

void AdvertClosed() {
    // The reward is read when the event is raised: a reward that comes in before then still counts.
    QueueOnMainThread([] { RewardedVideo::onRewardedVideoAdPlayClosed.Invoke(RewardedVideo::_isReward); });
    RewardedVideo::_isPlaying = false;
    RewardedVideo::loadVideo();
}

eng::JavaResult Handled(void (*effect)()) {
    effect();
    return {};
}

RewardVideoLoadListener::RewardVideoLoadListener() : JavaProxy(contract::kRewardVideoLoadHandler) {
    Implement(contract::kOnRewardVideoAdLoaded, [](const eng::JavaArgs&) { return Handled([] { Loaded(true); }); });
    Implement(contract::kOnRewardVideoAdLoadError, [](const eng::JavaArgs&) { return Handled([] { Loaded(false); }); });
}

RewardVideoInteractionListener::RewardVideoInteractionListener() : JavaProxy(contract::kRewardVideoInteractionHandler) {
    Implement(contract::kOnAdShown, [](const eng::JavaArgs&) {
        return Handled([] { QueueOnMainThread([] { RewardedVideo::onRewardedVideoAdShow.Invoke(); }); });
    });
    Implement(contract::kOnAdReward, [](const eng::JavaArgs&) { return Handled([] { RewardedVideo::_isReward = true; }); });
    Implement(contract::kOnAdClosed, [](const eng::JavaArgs&) { return Handled(AdvertClosed); });
    Implement(contract::kOnAdFailed, [](const eng::JavaArgs&) {
        return Handled([] {
            RewardedVideo::_isPlaying = false;
            AdvertClosed();
        });
    });
    for (const char* ignored : {contract::kOnAdClicked, contract::kOnAdVideoComplete, contract::kOnAdVideoSkipped}) {
        Implement(ignored, [](const eng::JavaArgs&) { return eng::JavaResult(); });
    }
}

}  // namespace

void RewardedVideo::Init() {
    if (_inited) return;
    // Answers come on the SDK's threads: the dispatcher that takes them to the main thread must exist first.
    Loom::Initialize();
    eng::JavaProxyPtr load = std::make_shared<RewardVideoLoadListener>();
    eng::JavaProxyPtr interaction = std::make_shared<RewardVideoInteractionListener>();
    {
        Handlers& state = State();
        std::lock_guard lock(state.mutex);
        state._loadListener = load;
        state._interactionListener = interaction;
    }
    ActivityBridge::InitRewardVideoAd(PosId, std::move(load), std::move(interaction));
    _inited = true;
    loadVideo();
}

void RewardedVideo::loadVideo() {
    // Claimed before the request goes out: its answer may come on an SDK thread before the call returns, and
    // two threads asking at once must not both send a request.
    if (!_inited || _isLoading.exchange(true)) return;
    LoadingTimer(true)->Start(std::chrono::milliseconds(LoadingTimeOut.load()));
    ActivityBridge::LoadRewardVideoAd();
}

bool RewardedVideo::isReady() {
    if (!_isReady) loadVideo();
    return _isReady;
}

void RewardedVideo::showVideo(const std::string&) {
    if (_isPlaying || !isReady()) return;
    // Marked before the call for the same reason as a load: the close may come before the call returns.
    if (_isPlaying.exchange(true)) return;
    _isReward = false;
    _isReady = false;
    ActivityBridge::ShowRewardVideoAd();
}

void RewardedVideo::SetTimerClock(std::shared_ptr<eng::TimerClock> clock) {
    Handlers& state = State();
    std::lock_guard lock(state.mutex);
    state.clock = std::move(clock);
}

void RewardedVideo::Reset() {
    std::shared_ptr<eng::OneShotTimer> timer;
    {
        Handlers& state = State();
        std::lock_guard lock(state.mutex);
        timer = std::move(state._loadingTimer);
        state._loadListener.reset();
        state._interactionListener.reset();
        state.clock = eng::TimerClock::Steady();
    }
    // Destroyed outside the lock: its thread may be about to run OnLoadTimeOut.
    timer.reset();
    for (std::atomic<bool>* flag : {&_isLoading, &_inited, &_isPlaying, &_isReady, &_isReward}) *flag = false;
    LoadingTimeOut = kDefaultLoadingTimeOut;
    onRewardedVideoAdPlayClosed.RemoveAllListeners();
    onRewardedVideoAdLoaded.RemoveAllListeners();
    onRewardedVideoAdShow.RemoveAllListeners();
}

}  // namespace thimbra
