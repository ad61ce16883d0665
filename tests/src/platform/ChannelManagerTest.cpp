/*
 * Exercises the channel manager from both sides of the Java bridge. A fake activity records the
 * calls going out, and the tests play the Java side by sending messages to the listener object,
 * whose handlers run the continuations stored by the manager. Those continuations append to a
 * shared event list, so one comparison shows which of them ran, how often and in what order.
 * Messages reach a listener only after Init has created a channel, which is why most tests begin
 * with it.
 */
#include "src/platform/ChannelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/platform/AndroidSDKListener.h"
#include "src/platform/TestChannel.h"
#include "src/platform/java_contract/JavaContract.h"
#include "tests/src/platform/PlatformWorld.h"

namespace thimbra {
namespace {

namespace contract = java_contract;

// An activity that only takes the calls; the test answers as the Java side would.
class ChannelManagerTest : public test::PlatformWorld {
protected:
    ChannelManagerTest() {
        eng::JavaClassDefinition activity("FakeActivity");
        for (const char* method : {contract::kTestChannelInit, contract::kDownloadGame, contract::kInstallApk}) {
            // An empty result means success without a value, so an outgoing call completes while
            // its real answer is left for the test to send.
            activity.AddMethod(method, [](eng::JavaObject&, const eng::JavaArgs&) { return eng::JavaResult(); });
        }
        bridge->DefineClass(std::move(activity));
        // Outgoing channel calls go to the current activity, so the fake has to be defined and
        // instantiated before a test starts an operation.
        bridge->SetCurrentActivity(bridge->NewObject("FakeActivity").object);
    }

    ChannelManager& Manager() { return ChannelManager::instance(); }
    void Answer(const char* method, const std::string& msg) {
        bridge->SendMessage(contract::kListenerObject, method, msg);
        // Stepping a frame after sending lets the message be handled before the test looks at its
        // effects.
        StepFrames(1);
    }
    void StartDownload() {
        Manager().StartDownloadGame(
            "http://127.0.0.1:1/game.apk", [this] { events.push_back("succeed"); },
            [this] { events.push_back("fail"); }, [this](int value) { events.push_back("progress " + std::to_string(value)); },
            "game.apk");
    }

    std::vector<std::string> events;
};

struct ChannelNameCase {
    const char* name;
    bool created;
};

// The test on the first character picks out the empty name, which would otherwise print as nothing
// in the test output.
void PrintTo(const ChannelNameCase& c, std::ostream* out) { *out << (*c.name ? c.name : "empty"); }

class ChannelNameTest : public ChannelManagerTest, public ::testing::WithParamInterface<ChannelNameCase> {};

TEST_P(ChannelNameTest, OnlyAChannelTypeMemberOrItsNumberMakesAChannel) {
    const ChannelNameCase& c = GetParam();
    EXPECT_EQ(Manager().Init(c.name), c.created);
    // The requested name is kept even when no channel could be made from it.
    EXPECT_EQ(Manager().channelName(), c.name);
    EXPECT_EQ(dynamic_cast<TestChannel*>(Manager().channel()) != nullptr, c.created);
    EXPECT_EQ(AndroidSDKListener::Registered() != nullptr, c.created);
    // A rejected name logs exactly one error; an accepted one logs none.
    EXPECT_EQ(Logger::ErrorList().size(), c.created ? 0u : 1u);
    // Without a channel the manager counts as an internal version and falls back to a default
    // product name.
    EXPECT_EQ(Manager().IsInternalVersion(), !c.created);
    EXPECT_EQ(Manager().GetProductName(), c.created ? "Vellumgard" : "gantrykit");
    EXPECT_FALSE(Manager().IsGooglePlay());
}

INSTANTIATE_TEST_SUITE_P(Names, ChannelNameTest,
                         ::testing::Values(ChannelNameCase{"Test", true}, ChannelNameCase{"test", false},
                                           ChannelNameCase{"0", true}, ChannelNameCase{"1", false},
                                           ChannelNameCase{"demo", false}, ChannelNameCase{"", false}));

TEST_F(ChannelManagerTest, TheTestChannelsFixedAnswers) {
    TestChannel channel;
    EXPECT_EQ(channel.GetBundleID(), "com.vornakel.thimbra.mi");
    EXPECT_EQ(channel.GetCompanyName(), "vornakel");
    EXPECT_FALSE(channel.IsInternalChannel());
    EXPECT_FALSE(channel.IsGooglePlay());
}

TEST_F(ChannelManagerTest, OnlyTheLatestInitSdkContinuationRunsAndOnlyOnce) {
    ASSERT_TRUE(Manager().Init("Test"));
    Manager().InitSDK([this] { events.push_back("first"); });
    // The second call replaces the stored continuation but still goes out to Java, so two calls
    // are recorded and a single answer runs just "second".
    Manager().InitSDK([this] { events.push_back("second"); });
    EXPECT_EQ(CallsOf(contract::kTestChannelInit).size(), 2u);
    Answer(contract::kInitCallback, "ok");
    EXPECT_EQ(events, std::vector<std::string>{"second"});
    EXPECT_EQ(Logger::platChannel, "Test");

    // Changing the value by hand shows that the repeated answer sets the platform channel again,
    // although no continuation is left to run.
    Logger::platChannel = "outnet";
    Answer(contract::kInitCallback, "again");
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Logger::platChannel, "Test");
}

TEST_F(ChannelManagerTest, DownloadSendsAddressAndFileNameToTheActivity) {
    ASSERT_TRUE(Manager().Init("Test"));
    StartDownload();
    const std::vector<eng::JavaArgs> calls = CallsOf(contract::kDownloadGame);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (eng::JavaArgs{"http://127.0.0.1:1/game.apk", "game.apk"}));

    // Elements that are not strings (or missing) go to Java as null.
    TestChannel().DownloadGame({std::int32_t{5}});
    EXPECT_EQ(CallsOf(contract::kDownloadGame).back(), (eng::JavaArgs{nullptr, nullptr}));
}

// A result message as Java sends it, and the one event it must lead to.
struct ResultCase {
    const char* msg;
    const char* outcome;
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << (*c.msg ? c.msg : "empty"); }

class DownloadResultTest : public ChannelManagerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DownloadResultTest, ZeroIsSuccessEverythingElseFailureAndTheActionEnds) {
    ASSERT_TRUE(Manager().Init("Test"));
    StartDownload();
    Answer(contract::kDownloadGameCallback, GetParam().msg);
    // The first result has ended the download, so neither this progress nor the later "0" may add
    // an event. With the message "1" the list stays at "fail" and does not gain a "succeed".
    Answer(contract::kDownloadGameProgressCallback, "50");
    Answer(contract::kDownloadGameCallback, "0");
    EXPECT_EQ(events, std::vector<std::string>{GetParam().outcome});
}

INSTANTIATE_TEST_SUITE_P(Messages, DownloadResultTest,
                         ::testing::Values(ResultCase{"0", "succeed"}, ResultCase{"1", "fail"},
                                           ResultCase{"-1", "fail"}, ResultCase{"done", "fail"},
                                           ResultCase{"", "fail"}));

TEST_F(ChannelManagerTest, ProgressThatIsNoNumberReportsZero) {
    ASSERT_TRUE(Manager().Init("Test"));
    StartDownload();
    Answer(contract::kDownloadGameProgressCallback, "37");
    // Unlike in a result message, unreadable text becomes 0 here, and the callback still runs.
    Answer(contract::kDownloadGameProgressCallback, "lots");
    EXPECT_EQ(events, (std::vector<std::string>{"progress 37", "progress 0"}));
}

TEST_F(ChannelManagerTest, InstallKeepsTheDownloadsProgressUntilItsResult) {
    ASSERT_TRUE(Manager().Init("Test"));
    StartDownload();
    // Starting the install while the download is unfinished leaves the progress callback in place:
    // 90 is still reported. The install result then ends both, so 95 is dropped.
    Manager().InstallGame([this] { events.push_back("installed"); }, [this] { events.push_back("install failed"); });
    EXPECT_EQ(CallsOf(contract::kInstallApk).size(), 1u);
    Answer(contract::kDownloadGameProgressCallback, "90");
    Answer(contract::kInstallApkCallback, "0");
    Answer(contract::kDownloadGameProgressCallback, "95");
    EXPECT_EQ(events, (std::vector<std::string>{"progress 90", "installed"}));
}

TEST_F(ChannelManagerTest, ASuccessCallbackMayStartTheInstall) {
    ASSERT_TRUE(Manager().Init("Test"));
    Manager().StartDownloadGame(
        "http://127.0.0.1:1/game.apk",
        [this] { Manager().InstallGame([this] { events.push_back("installed"); }, nullptr); }, nullptr, nullptr,
        "game.apk");
    Answer(contract::kDownloadGameCallback, "0");
    Answer(contract::kInstallApkCallback, "0");
    EXPECT_EQ(events, std::vector<std::string>{"installed"});
}

TEST_F(ChannelManagerTest, WithoutAChannelOperationsOnlyLog) {
    EXPECT_FALSE(Manager().Init("Nope"));
    Manager().InitSDK([this] { events.push_back("ready"); });
    StartDownload();
    EXPECT_TRUE(CallsOf(contract::kTestChannelInit).empty());
    EXPECT_TRUE(CallsOf(contract::kDownloadGame).empty());
    // One error comes from the failed Init, and one each from InitSDK and StartDownload.
    EXPECT_EQ(Logger::ErrorList().size(), 3u);
    EXPECT_TRUE(events.empty());
}

TEST_F(ChannelManagerTest, JavaErrorsOfTheActivityAreSwallowed) {
    // This activity has no methods at all, so the outgoing init call fails on the Java side. The
    // failure must neither reach the caller as an exception nor be logged as an error.
    bridge->DefineClass(eng::JavaClassDefinition("EmptyActivity"));
    bridge->SetCurrentActivity(bridge->NewObject("EmptyActivity").object);
    ASSERT_TRUE(Manager().Init("Test"));
    Manager().InitSDK([this] { events.push_back("ready"); });
    StepFrames(2);
    EXPECT_TRUE(events.empty());  // the answer never comes; the continuation stays pending
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(ChannelManagerTest, LoginLogoutAndPayAnswersAreTakenAndLeftToTheScripts) {
    ASSERT_TRUE(Manager().Init("Test"));
    for (const char* method : {contract::kLoginCallback, contract::kLogoutCallback, contract::kPayCallback}) {
        // These messages have no continuation in the manager; the test requires just that handling
        // them logs no error.
        Answer(method, "{}");
    }
    EXPECT_TRUE(Logger::ErrorList().empty());
}

}  // namespace
}  // namespace thimbra
