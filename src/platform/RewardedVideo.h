#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TimerClock.h"
#include "engine/java/JavaValue.h"

namespace thimbra {

// Rewarded video adverts: the advert SDK on the Java side is started once at launch, one advert is kept
// loaded in advance, shown on request, and the SDK's callbacks become three events for the scripts. The
// SDK calls back on its own threads; the events are raised on the main thread, handed over through Loom.
// A load that gets no answer within LoadingTimeOut is given up (on the time-out timer's thread), so that
// the next request loads again; a late answer to it is still taken.
//
// Init, isReady and showVideo are for the main thread; loadVideo also runs on the SDK's threads. The flags
// are written from all three kinds of thread, each a single atomic boolean.
class RewardedVideo {
public:
    // Raised when an advert closes, with whether it earned the reward.
    static inline eng::Event<bool> onRewardedVideoAdPlayClosed;
    static inline eng::Event<> onRewardedVideoAdLoaded;
    static inline eng::Event<> onRewardedVideoAdShow;

    static constexpr int kDefaultLoadingTimeOut = 10000;
    // How long a load may stay unanswered, in milliseconds.
    static inline std::atomic<int> LoadingTimeOut{kDefaultLoadingTimeOut};
    // The advert placement id (a build setting of the advert network account).
    static const std::string PosId;

    static inline std::atomic<bool> _isLoading{false};
    static inline std::atomic<bool> _inited{false};
    static inline std::atomic<bool> _isPlaying{false};
    static inline std::atomic<bool> _isReady{false};
    static inline std::atomic<bool> _isReward{false};

    // Once only: hands the two handlers to the SDK, then starts the first load.
    static void Init();
    // Asks for an advert unless a load is outstanding or the module is not initialised.
    static void loadVideo();
    // Whether an advert can be shown; when none can, a load starts.
    static bool isReady();
    // Shows the loaded advert unless one is on screen; with none loaded it starts a load instead.
    // `senceID`, the calling scene's tag, is not used.
    static void showVideo(const std::string& senceID);

    // The clock of the time-out timer; set it before the first load (tests give a manual one).
    static void SetTimerClock(std::shared_ptr<eng::TimerClock> clock);
    // Back to the state before Init: flags cleared, listeners and handlers dropped, the timer stopped and gone
    // (for tests, and for a run with a new Java side).
    static void Reset();
};

}  // namespace thimbra
