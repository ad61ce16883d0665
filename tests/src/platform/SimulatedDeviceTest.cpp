/*
 * Runs the platform layer against the simulated device, which is installed into the bridge and
 * answers calls by itself. Downloads fetch a package from a local web server into a temporary
 * folder, and the tests step frames until a callback has set the outcome. The advert tests share
 * one manual clock between the module and the device: they move it by one delay, then step frames
 * until the matching event arrives. The remaining tests read back what the device recorded or
 * keeps.
 */
#include "src/platform/java_contract/SimulatedDevice.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "src/platform/ChannelManager.h"
#include "src/platform/DeviceUtil.h"
#include "src/platform/PushNotification.h"
#include "src/platform/RewardedVideo.h"
#include "src/platform/SDK.h"
#include "src/platform/java_contract/JavaContract.h"
#include "tests/src/platform/PlatformWorld.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/TempDir.h"

namespace thimbra {
namespace {

using java_contract::SimulatedDevice;

// A package server on 127.0.0.1 with one package of 256 KiB.
class PackageServer {
public:
    PackageServer() : package_(256 * 1024, 'p') {
        // This is the one path with a handler; the server answers any other with 404, which the
        // not_found case relies on.
        server_.Get("/game.apk", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(package_, "application/octet-stream");
        });
        // Binding here makes the port known before the constructor returns. Listening blocks until
        // stop is called, so it gets its own thread.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only ends a server that is already running, so wait for it before anything can stop it.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PackageServer() {
        // Stopping makes the listening call return, so the join can finish. Destroying a thread
        // that has not been joined would end the process.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    const std::string& Package() const { return package_; }

private:
    std::string package_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class SimulatedDeviceTest : public test::PlatformWorld {
protected:
    SimulatedDeviceTest() { device.Install(*bridge); }
    // The callbacks given to the channel manager write to members of this fixture, so it is
    // released before those members are destroyed; the base destructor would be too late.
    ~SimulatedDeviceTest() override { ChannelManager::Release(); }

    void Download(const std::string& url, const std::string& saveName) {
        // The outcome stays empty until one of the two end callbacks has run, which is what the
        // tests wait for.
        ChannelManager::instance().StartDownloadGame(
            url, [this] { outcome = "succeed"; }, [this] { outcome = "fail"; },
            [this](int value) { progress.push_back(value); }, saveName);
    }

    PackageServer server;
    test::TempDir temp;
    // Members are destroyed in reverse order, so the device goes before the folder and the server
    // it uses. The downloads sit one level below the temporary folder so that a name that climbs
    // out lands where a test can look for it.
    SimulatedDevice device{temp.Path() / "downloads"};
    std::string outcome;
    std::vector<int> progress;
};

TEST_F(SimulatedDeviceTest, AnswersTheChannelStartAndReportsTheApiLevel) {
    ASSERT_TRUE(ChannelManager::instance().Init("Test"));
    bool ready = false;
    ChannelManager::instance().InitSDK([&] { ready = true; });
    StepFrames(1);
    EXPECT_TRUE(ready);
    EXPECT_EQ(DeviceUtil::GetAndroidVersion(), SimulatedDevice::kApiLevel);
}

TEST_F(SimulatedDeviceTest, DownloadsThePackageWithProgressThenInstallsIt) {
    ASSERT_TRUE(ChannelManager::instance().Init("Test"));
    Download(server.Url("/game.apk"), "game.apk");
    ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, "succeed");
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed: progress may repeat a value but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);

    ASSERT_EQ(device.DownloadedPackage(), temp.Path() / "downloads" / "game.apk");
    std::ifstream file(*device.DownloadedPackage(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), server.Package());

    std::string installed;
    // No file is named here, so the install works on the package that the device downloaded
    // before.
    ChannelManager::instance().InstallGame([&] { installed = "yes"; }, [&] { installed = "no"; });
    StepFrames(1);
    EXPECT_EQ(installed, "yes");
}

struct FailedDownloadCase {
    const char* label;
    const char* path;
    const char* saveName;
};

void PrintTo(const FailedDownloadCase& c, std::ostream* out) { *out << c.label; }

class FailedDownloadTest : public SimulatedDeviceTest, public ::testing::WithParamInterface<FailedDownloadCase> {};

// Looks for leftovers in three places: the package the device reports, the folder above the
// downloads and the downloads folder itself.
TEST_P(FailedDownloadTest, FailsAndLeavesNoFileBehind) {
    ASSERT_TRUE(ChannelManager::instance().Init("Test"));
    Download(server.Url(GetParam().path), GetParam().saveName);
    ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, "fail");
    EXPECT_FALSE(device.DownloadedPackage().has_value());
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escaped.apk"));
    const std::filesystem::path downloads = temp.Path() / "downloads";
    // A refused download may never create the folder, and is_empty throws for a path that does not
    // exist, so existence is tested first.
    EXPECT_TRUE(!std::filesystem::exists(downloads) || std::filesystem::is_empty(downloads));

    // Starts as true so that the check passes only if the failure callback has run.
    bool installed = true;
    ChannelManager::instance().InstallGame([&] { installed = true; }, [&] { installed = false; });
    StepFrames(1);
    EXPECT_FALSE(installed);
}

// The last two cases ask for a package that does exist, so the file name alone makes them fail.
INSTANTIATE_TEST_SUITE_P(Cases, FailedDownloadTest,
                         ::testing::Values(FailedDownloadCase{"not_found", "/missing.apk", "game.apk"},
                                           FailedDownloadCase{"escaping_name", "/game.apk", "../escaped.apk"},
                                           FailedDownloadCase{"empty_name", "/game.apk", ""}));

TEST_F(SimulatedDeviceTest, RecordsEveryCallForTheSummary) {
    ASSERT_TRUE(ChannelManager::instance().Init("Test"));
    ChannelManager::instance().InitSDK(nullptr);
    ActivityBridge::Vibrate(1);
    ActivityBridge::Vibrate(2);
    EXPECT_EQ(ActivityBridge::InitRangersSDK(), "simulated");
    const std::vector<java_contract::DeviceCall> calls = device.Calls();
    // The channel start, two vibrations and the SDK start make four, and a null callback for
    // InitSDK is accepted.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].method, "vibrator");
    // The argument is recorded by its type, not by its value 1.
    EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"<int>"});
    // Calls are grouped by class and method with a count, in the order of their first use:
    // vibrator comes before initRangersSDK.
    EXPECT_EQ(device.Summary(), "Activity.TestChannelInit x1\nCSharpBridge.vibrator x2\nCSharpBridge.initRangersSDK x1\n");
}

// The device's advert network and the time-out timer on one manual clock; the device calls the game back
// on its own thread.
class SimulatedAdvertTest : public test::PlatformWorld {
protected:
    SimulatedAdvertTest() {
        // The device got the same clock when it was constructed. With separate clocks, one Advance
        // could not move both the device's delays and the module's time-out.
        RewardedVideo::SetTimerClock(clock);
        device.Install(*bridge);
        RewardedVideo::onRewardedVideoAdLoaded.AddListener([this] { ++loaded; });
        RewardedVideo::onRewardedVideoAdShow.AddListener([this] { ++shown; });
        RewardedVideo::onRewardedVideoAdPlayClosed.AddListener([this](bool reward) { closed.push_back(reward); });
    }
    int DeviceCalls(const std::string& method) const {
        const std::vector<java_contract::DeviceCall> calls = device.Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const java_contract::DeviceCall& call) { return call.method == method; }));
    }

    // The tests take their delays from here, so the values must match the device's; a test that
    // changes one passes the settings on with SetAdvertSettings.
    java_contract::AdvertSettings settings;
    // Declared before the device because members are initialised in order and the device takes the
    // clock in its initialiser.
    std::shared_ptr<test::ManualTimerClock> clock = std::make_shared<test::ManualTimerClock>();
    test::TempDir temp;
    SimulatedDevice device{temp.Path(), clock};
    int loaded = 0;
    int shown = 0;
    std::vector<bool> closed;
};

TEST_F(SimulatedAdvertTest, AnAdvertLoadsShowsRewardsAndClosesAfterItsDelaysAndTheNextOneLoads) {
    RewardedVideo::Init();
    clock->Advance(settings.loadTime);
    // The device answers on its own thread, so a fixed number of frames after the advance might be
    // too few.
    ASSERT_TRUE(StepUntil([&] { return loaded == 1; }));
    RewardedVideo::showVideo("battle");
    clock->Advance(settings.showTime);
    ASSERT_TRUE(StepUntil([&] { return shown == 1; }));
    EXPECT_TRUE(closed.empty());
    clock->Advance(settings.watchTime);
    ASSERT_TRUE(StepUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed, std::vector<bool>{true});
    // The first load came from Init and the second from the close, which had no new call from the
    // test.
    EXPECT_EQ(DeviceCalls(java_contract::kLoadRewardVideoAd), 2);
    clock->Advance(settings.loadTime);
    ASSERT_TRUE(StepUntil([&] { return loaded == 2; }));
    EXPECT_TRUE(RewardedVideo::isReady());
}

TEST_F(SimulatedAdvertTest, ALoadThatNeverAnswersIsGivenUpAndTheNextQuestionLoadsAgain) {
    // The device swallows the first load and answers from the second on.
    settings.unansweredLoads = 1;
    device.SetAdvertSettings(settings);
    RewardedVideo::Init();
    clock->Advance(std::chrono::milliseconds(RewardedVideo::LoadingTimeOut.load()));
    ASSERT_TRUE(test::WaitFor([] { return !RewardedVideo::_isLoading; }));
    StepFrames(1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(RewardedVideo::isReady());
    // The isReady call above found no load outstanding and sent the second one.
    EXPECT_EQ(DeviceCalls(java_contract::kLoadRewardVideoAd), 2);
    clock->Advance(settings.loadTime);
    ASSERT_TRUE(StepUntil([&] { return loaded == 1; }));
    EXPECT_TRUE(RewardedVideo::isReady());
}

// The name is the key, not the id: the second "energy" replaces the first, so the entry now has id
// 3 and delay 1800 and still stands before "chest".
TEST_F(SimulatedAdvertTest, KeepsOneNotificationPerNameUntilItIsRemoved) {
    SDK::Init();
    PushNotification::AddPushNotification(1, "energy", 3600, false, "Energy", "Full again");
    PushNotification::AddPushNotification(2, "chest", 600, true, "Chest", std::nullopt);
    PushNotification::AddPushNotification(3, "energy", 1800, false, "Energy", "Half full");
    ASSERT_EQ(device.Notifications().size(), 2u);
    EXPECT_EQ(device.NotificationSummary(),
              "energy (id 3): in 1800, \"Energy\": \"Half full\"\n"
              "chest (id 2): in 600, repeating, \"Chest\": \"\"\n");
    PushNotification::RemovePushNotification("energy");
    ASSERT_EQ(device.Notifications().size(), 1u);
    EXPECT_EQ(device.Notifications()[0].at("name"), "chest");
    // The summary prints an absent body as an empty text, but the stored request has no such
    // entry.
    EXPECT_FALSE(device.Notifications()[0].contains("body"));
    PushNotification::RemoveAllPushNotification();
    EXPECT_TRUE(device.Notifications().empty());
    EXPECT_TRUE(Logger::ErrorList().empty()) << Logger::ErrorList().front();
}

}  // namespace
}  // namespace thimbra
