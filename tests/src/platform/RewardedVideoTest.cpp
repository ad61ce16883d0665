/*
 * Takes the advert module through load, show and close against a fake SDK. Init hands over two
 * handlers, which the tests call from threads of their own; the state flags change during the
 * callback, while the events wait for the next frame and are raised on the main thread. Showing
 * uses up the loaded advert and the end of an advert asks for the next, so the tests count
 * requests in the journal to prove that none is doubled or lost.
 */
#include "src/platform/RewardedVideo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaProxy.h"
#include "src/platform/java_contract/JavaContract.h"
#include "tests/src/platform/PlatformWorld.h"
#include "tests/support/ManualTimerClock.h"

namespace thimbra {
namespace {

namespace contract = java_contract;
using namespace std::chrono_literals;

// The advert SDK as a fake: it keeps the game's two handlers, which the test then calls from threads of
// its own as the SDK would. Time-outs run on a manual clock.
class RewardedVideoTest : public test::PlatformWorld {
protected:
    RewardedVideoTest() {
        // The base class has already reset the module, so the clock and the listeners below go
        // onto a fresh one. The clock must be set before Init, which starts a load together with
        // its time-out.
        RewardedVideo::SetTimerClock(clock);
        eng::JavaClassDefinition advertBridge(contract::kBridgeClass);
        // Argument 0 is the placement, 1 the load handler and 2 the interaction handler. Both
        // members stay unset until Init has run, so a test must not call OnJavaThread before that.
        advertBridge.AddStaticMethod(contract::kInitRewardVideoAd, [this](const eng::JavaArgs& args) {
            loadHandler = *args.at(1).As<eng::JavaProxyPtr>();
            interactionHandler = *args.at(2).As<eng::JavaProxyPtr>();
            return eng::JavaResult();
        });
        // These accept the request and answer nothing, so a load stays outstanding until the test
        // calls the handler.
        for (const char* method : {contract::kLoadRewardVideoAd, contract::kShowRewardVideoAd}) {
            advertBridge.AddStaticMethod(method, [](const eng::JavaArgs&) { return eng::JavaResult(); });
        }
        bridge->DefineClass(std::move(advertBridge));
        RewardedVideo::onRewardedVideoAdPlayClosed.AddListener([this](bool reward) { closed.push_back(reward); });
        RewardedVideo::onRewardedVideoAdLoaded.AddListener([this] {
            ++loadedEvents;
            // One event on a wrong thread makes this false for the rest of the test. It starts as
            // true, so it proves something only together with a loadedEvents count above zero.
            raisedOnMainThread = raisedOnMainThread && ThreadUtil::IsCurrentMainThread();
        });
        RewardedVideo::onRewardedVideoAdShow.AddListener([this] { ++shownEvents; });
    }

    // The journal is not cleared between steps, so the number is the total since the start of the
    // test.
    std::size_t Requests(const char* method) const { return CallsOf(method).size(); }

    // The SDK's callbacks, one after the other on one Java thread.
    void OnJavaThread(const eng::JavaProxyPtr& handler, const std::vector<const char*>& methods) {
        // The join keeps the captured references valid and ensures that the callbacks are finished
        // before the caller checks flags or steps a frame.
        std::thread([&] {
            for (const char* method : methods) {
                // The two failure callbacks carry a code and a message, the others no arguments.
                // Wrapping one side in std::string makes this a comparison of text, not of
                // pointers.
                const bool withError = method == std::string(contract::kOnAdFailed) ||
                                       method == std::string(contract::kOnRewardVideoAdLoadError);
                handler->Invoke(method, withError ? eng::JavaArgs{std::int32_t{7}, "no fill"} : eng::JavaArgs{});
            }
        }).join();
    }
    // Leaves one load request, one loaded event and an advert ready to show; the later counts in
    // the tests build on these.
    void InitAndLoad() {
        RewardedVideo::Init();
        OnJavaThread(loadHandler, {contract::kOnRewardVideoAdLoaded});
        StepFrames(1);
    }

    std::shared_ptr<test::ManualTimerClock> clock = std::make_shared<test::ManualTimerClock>();
    eng::JavaProxyPtr loadHandler;
    eng::JavaProxyPtr interactionHandler;
    std::vector<bool> closed;
    int loadedEvents = 0;
    int shownEvents = 0;
    bool raisedOnMainThread = true;
};

// The second Init must neither hand over new handlers nor start another load.
TEST_F(RewardedVideoTest, InitHandsOverThePlacementAndBothHandlersOnceAndStartsOneLoad) {
    RewardedVideo::Init();
    RewardedVideo::Init();
    const std::vector<eng::JavaArgs> inits = CallsOf(contract::kInitRewardVideoAd);
    ASSERT_EQ(inits.size(), 1u);
    const std::string posId = RewardedVideo::PosId;
    EXPECT_EQ(posId.size(), 32u);
    EXPECT_TRUE(std::all_of(posId.begin(), posId.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    EXPECT_EQ(inits[0][0], eng::JavaValue(posId));
    EXPECT_EQ(loadHandler->InterfaceName(), contract::kRewardVideoLoadHandler);
    EXPECT_EQ(interactionHandler->InterfaceName(), contract::kRewardVideoInteractionHandler);
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 1u);
    // While the load is outstanding, asking again sends nothing.
    EXPECT_FALSE(RewardedVideo::isReady());
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 1u);
}

TEST_F(RewardedVideoTest, LoadAnswersFromAJavaThreadReachTheScriptsOnTheMainThread) {
    RewardedVideo::Init();
    OnJavaThread(loadHandler, {contract::kOnRewardVideoAdLoaded});
    // Both flags are already changed by the callback, before a frame has run.
    EXPECT_TRUE(RewardedVideo::_isReady);
    EXPECT_FALSE(RewardedVideo::_isLoading);
    EXPECT_EQ(loadedEvents, 0);  // queued for the next frame
    StepFrames(1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(raisedOnMainThread);
    EXPECT_TRUE(RewardedVideo::isReady());
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 1u);

    // A load error only leaves the module without an advert; the next question loads again.
    RewardedVideo::_isReady = false;
    RewardedVideo::loadVideo();
    OnJavaThread(loadHandler, {contract::kOnRewardVideoAdLoadError});
    StepFrames(1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_FALSE(RewardedVideo::isReady());
    // Three loads in all: one from Init, one from loadVideo after the flag was cleared, and one
    // from isReady, which asks for an advert when it has none and no load is outstanding.
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 3u);
}

// The first show clears _isReady and sets _isPlaying. The second finds an advert playing, so it
// neither shows nor starts a load, and the load count stays at 1.
TEST_F(RewardedVideoTest, ShowingTwiceShowsOneAdvert) {
    InitAndLoad();
    RewardedVideo::showVideo("battle");
    RewardedVideo::showVideo("battle");
    EXPECT_EQ(Requests(contract::kShowRewardVideoAd), 1u);
    EXPECT_TRUE(RewardedVideo::_isPlaying);
    EXPECT_FALSE(RewardedVideo::_isReady);
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 1u);
    // Of these three callbacks, the shown one raises the show event; the click and the completed
    // video do not count as a close.
    OnJavaThread(interactionHandler, {contract::kOnAdShown, contract::kOnAdClicked, contract::kOnAdVideoComplete});
    StepFrames(1);
    EXPECT_EQ(shownEvents, 1);
    EXPECT_TRUE(closed.empty());
}

TEST_F(RewardedVideoTest, AShowWithNothingLoadedShowsNothingAndStartsALoad) {
    RewardedVideo::Init();
    OnJavaThread(loadHandler, {contract::kOnRewardVideoAdLoadError});
    RewardedVideo::showVideo("shop");
    EXPECT_EQ(Requests(contract::kShowRewardVideoAd), 0u);
    // The load from Init failed, so the show asks for a second one instead of showing.
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 2u);
    EXPECT_FALSE(RewardedVideo::_isPlaying);
}

TEST_F(RewardedVideoTest, ALoadUnansweredForTheTimeOutLetsTheNextQuestionLoadAgain) {
    RewardedVideo::Init();
    clock->Advance(std::chrono::milliseconds(RewardedVideo::kDefaultLoadingTimeOut - 1));
    // Lets the timer catch up with the moved clock. Otherwise the next check could pass just
    // because the timer had not looked yet, and the limit of one millisecond less than the
    // time-out would prove nothing.
    ASSERT_TRUE(clock->Settle());
    EXPECT_FALSE(RewardedVideo::isReady());
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 1u);

    clock->Advance(1ms);
    // The time-out is handled apart from this thread. Asking isReady before the flag is cleared
    // would find the load still outstanding and send nothing.
    ASSERT_TRUE(test::WaitFor([] { return !RewardedVideo::_isLoading; }));
    EXPECT_FALSE(RewardedVideo::isReady());
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 2u);

    // The abandoned load's late answer still counts.
    OnJavaThread(loadHandler, {contract::kOnRewardVideoAdLoaded});
    StepFrames(1);
    EXPECT_TRUE(RewardedVideo::isReady());
    EXPECT_EQ(loadedEvents, 1);
}

// The SDK may call back on the very thread that asked, before the call returns: the module must already
// count the request as out, or it would take the advert for still playing once it has closed.
TEST_F(RewardedVideoTest, AnswersThatComeBeforeTheRequestReturnsLeaveTheModuleReadyForTheNext) {
    // Defining the class under the same name again puts these methods in place of the fixture's,
    // which has to happen before Init makes its first call.
    eng::JavaClassDefinition eager(contract::kBridgeClass);
    eager.AddStaticMethod(contract::kInitRewardVideoAd, [this](const eng::JavaArgs& args) {
        loadHandler = *args.at(1).As<eng::JavaProxyPtr>();
        interactionHandler = *args.at(2).As<eng::JavaProxyPtr>();
        return eng::JavaResult();
    });
    eager.AddStaticMethod(contract::kLoadRewardVideoAd, [this](const eng::JavaArgs&) {
        return loadHandler->Invoke(contract::kOnRewardVideoAdLoaded);
    });
    eager.AddStaticMethod(contract::kShowRewardVideoAd, [this](const eng::JavaArgs&) {
        // The close asks for the next advert, and that load is answered at once as well, so show,
        // close, load and loaded run nested inside one showVideo call.
        interactionHandler->Invoke(contract::kOnAdReward);
        return interactionHandler->Invoke(contract::kOnAdClosed);
    });
    bridge->DefineClass(std::move(eager));

    RewardedVideo::Init();
    EXPECT_FALSE(RewardedVideo::_isLoading);
    ASSERT_TRUE(RewardedVideo::_isReady);
    RewardedVideo::showVideo("battle");
    EXPECT_FALSE(RewardedVideo::_isPlaying);
    EXPECT_TRUE(RewardedVideo::_isReady);  // the next advert, loaded at the close
    StepFrames(1);
    EXPECT_EQ(closed, std::vector<bool>{true});
    RewardedVideo::showVideo("battle");
    EXPECT_EQ(Requests(contract::kShowRewardVideoAd), 2u);
}

struct CloseCase {
    const char* label;
    // Called in this order on one thread, after the advert has been shown.
    std::vector<const char*> callbacks;
    bool rewarded;
};

// googletest finds this overload through the namespace of the type and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.label; }

class AdvertCloseTest : public RewardedVideoTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AdvertCloseTest, RaisesTheRewardOnTheMainThreadAndLoadsTheNextAdvertAtOnce) {
    InitAndLoad();
    RewardedVideo::showVideo("battle");
    OnJavaThread(interactionHandler, GetParam().callbacks);
    EXPECT_FALSE(RewardedVideo::_isPlaying);
    // One load from InitAndLoad and one from the end of the advert, sent during the callback
    // without waiting for a frame.
    EXPECT_EQ(Requests(contract::kLoadRewardVideoAd), 2u);
    EXPECT_TRUE(closed.empty());
    StepFrames(1);
    EXPECT_EQ(closed, std::vector<bool>{GetParam().rewarded});
}

// A failure ends the advert just as a close does, and it keeps a reward that was given before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertCloseTest,
    ::testing::Values(CloseCase{"reward_then_close", {contract::kOnAdReward, contract::kOnAdClosed}, true},
                      CloseCase{"close_alone", {contract::kOnAdVideoSkipped, contract::kOnAdClosed}, false},
                      CloseCase{"failed_show", {contract::kOnAdFailed}, false},
                      CloseCase{"reward_then_failure", {contract::kOnAdReward, contract::kOnAdFailed}, true},
                      // The reward is read when the event is raised, on the next frame.
                      CloseCase{"reward_after_close", {contract::kOnAdClosed, contract::kOnAdReward}, true}));

}  // namespace
}  // namespace thimbra
