/*
 * Checks that the crash-reporting component configures and starts the crash agent, then disappears
 * while its settings stay in force. The first test follows that path through the scene: add the
 * component, step a frame, inspect the agent, then log an error and read the resulting report. The
 * others call the static helpers for the extra data and the application id directly. The agent is
 * reached through a shared instance, so the fixture resets it around each test.
 */
#include "src/platform/BuglySDK.h"

#include <gtest/gtest.h>

#include "engine/crash/CrashAgent.h"
#include "src/base/Logger.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

class BuglySDKTest : public test::World {
protected:
    BuglySDKTest() {
        Logger::ResetState();
        eng::CrashAgent::Instance().Reset();
    }
    ~BuglySDKTest() override { eng::CrashAgent::Instance().Reset(); }
};

TEST_F(BuglySDKTest, StartsTheAgentAndRemovesItselfWhileTheAgentKeepsReporting) {
    eng::SceneObject& launch = Spawn("GameLaunch");
    launch.AddComponent<BuglySDK>();
    // One frame is enough for the component both to start the agent and to remove itself.
    StepFrames(1);
    EXPECT_EQ(launch.GetComponent<BuglySDK>(), nullptr);
    ASSERT_TRUE(eng::CrashAgent::Instance().IsStarted());
    EXPECT_EQ(eng::CrashAgent::Instance().AppId(), BuglySDK::BuglyAppID());

    const eng::CrashAgentConfig config = eng::CrashAgent::Instance().Config();
    EXPECT_TRUE(config.defaultConfigApplied);
    EXPECT_EQ(config.channel, "");
    EXPECT_EQ(config.delayMilliseconds, 0);
    EXPECT_EQ(config.autoReportLevel, eng::CrashSeverity::Error);
    EXPECT_FALSE(config.quitOnUncaughtException);
    EXPECT_FALSE(config.hasLogCallback);
    EXPECT_TRUE(config.uncaughtExceptionHandler);
    EXPECT_TRUE(config.hasExtraDataHandler);

    // The configuration and the extra-data handler outlive the component: every report carries the details.
    ASSERT_TRUE(GetEngine().GetScreen().SetResolution(1080, 2340, true));
    // The component is already gone here. The error is at the configured report level, so it
    // becomes a report, with {0} replaced by 1 in its text.
    Logger::LogError("boom {0}", 1);
    EXPECT_EQ(eng::CrashAgent::Instance().ReportCount(), 1u);
    const std::vector<eng::HandledException> reports = eng::CrashAgent::Instance().Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].stackText, "boom 1");
    EXPECT_EQ(reports[0].extraData.at("ScreenSolution"), "1080x2340");
}

TEST_F(BuglySDKTest, ExtraDataCarriesTheScreenSizeAndEveryDetail) {
    ASSERT_TRUE(GetEngine().GetScreen().SetResolution(1080, 2340, true));
    const std::map<std::string, std::string> extra = BuglySDK::BuildExtraData();
    EXPECT_EQ(extra.at("ScreenSolution"), "1080x2340");
    for (const char* key : {"deviceModel", "deviceName", "deviceType", "deviceUId", "gDId", "gDName", "gDVdr", "gDVer",
                            "gDVdrID", "graphicsMemorySize", "systemMemorySize", BuglySDK::kEngineVersionKey}) {
        // Just the presence of the keys is checked, as the values depend on the machine running
        // the test.
        EXPECT_TRUE(extra.contains(key)) << key;
    }
    // stoll throws on text that does not start with a number, so this also checks the format.
    EXPECT_GT(std::stoll(extra.at("systemMemorySize")), 0);
}

TEST(BuglyAppIdTest, IsTenLowerCaseHexCharacters) {
    EXPECT_TRUE(BuglySDK::IsValidAppId(BuglySDK::BuglyAppID()));
    EXPECT_TRUE(BuglySDK::IsValidAppId("0123456789"));
    // Eleven characters are one too many; the two cases after it have the right length but contain
    // upper-case letters and letters beyond f.
    EXPECT_FALSE(BuglySDK::IsValidAppId("0123456789a"));
    EXPECT_FALSE(BuglySDK::IsValidAppId("ABCDEF0123"));
    EXPECT_FALSE(BuglySDK::IsValidAppId("abcdefghij"));
}

}  // namespace
}  // namespace thimbra
