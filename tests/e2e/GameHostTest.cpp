#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "tests/support/TempDir.h"

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

// Runs gamehost in `workingDir` (else in the test's own).
RunResult RunGameHost(const std::string& arguments, const std::filesystem::path& workingDir = {}) {
    const std::string changeDir = workingDir.empty() ? "" : "cd '" + workingDir.string() + "' && ";
    const std::string command = changeDir + std::string(THIMBRA_GAMEHOST) + " " + arguments + " </dev/null 2>&1";
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(GameHostTest, StepsTheRequestedFramesAndWritesItsReport) {
    thimbra::test::TempDir dir;
    const std::string report = dir.File("report.json");
    const RunResult run = RunGameHost("--frames 5 --data-dir " + dir.File("data") + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json summary = nlohmann::json::parse(thimbra::test::TempDir::Read(report));
    EXPECT_EQ(summary["frames"], 5);
    EXPECT_EQ(summary["errors"], 0);
}

// Downloaded files are read back through file:// addresses, which a relative folder would not make.
TEST(GameHostTest, ARelativeDataFolderWorksLikeAnAbsoluteOne) {
    thimbra::test::TempDir dir;
    const std::string report = dir.File("report.json");
    const RunResult run = RunGameHost("--data-dir gh/D --frames-after-start 5 --report " + report, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json summary = nlohmann::json::parse(thimbra::test::TempDir::Read(report));
    EXPECT_TRUE(summary["gameStarted"]) << run.output;
    EXPECT_EQ(summary["resVersion"]["after"], "1.0.1");
    EXPECT_EQ(summary["errors"], 0) << summary["errorsLogged"].dump();
    EXPECT_EQ(thimbra::test::TempDir::Read(dir.File("gh/D/AssetBundles/res_version.bytes")), "1.0.1");
}

TEST(GameHostTest, HelpAndBadArguments) {
    const RunResult help = RunGameHost("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--frames"), std::string::npos);
    EXPECT_NE(RunGameHost("--frames -3").exitCode, 0);
}

TEST(GameHostTest, AMissingLaunchSceneIsAClearErrorAndAFailure) {
    thimbra::test::TempDir empty;
    const RunResult run = RunGameHost("--frames 1 --content-url http://127.0.0.1:9 --data-dir " + empty.File("data") +
                                      " --app-data " + empty.Path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot load the launch scene"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The script runner's world has the whole script surface, the launch and update classes included, and their
// patch hooks reach the native operations.
TEST(GameHostTest, ScriptsReachTheLaunchUpdateAndPlatformClasses) {
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("surface.lua", R"(
assert(AssetbundleUpdater.UPDATE_FAIL_KEY == "update_fail_key")
assert(AssetbundleUpdater.MAX_DOWNLOAD_NUM == 5)
assert(AssetbundleUpdater.KBSizeToString(2048) == "2.0M")
Patch.Install("AssetbundleUpdater", "KBSizeToString", function(kb) return "patched " .. kb end)
assert(AssetbundleUpdater.KBSizeToString(5) == "patched 5")
Patch.Remove("AssetbundleUpdater", "KBSizeToString")
assert(AssetbundleUpdater.KBSizeToString(5) == "5K")
assert(type(GameLaunch.WidthBlackAdapt()) == "boolean")
assert(URLSetting.TEST_MODE_KEY ~= nil)
assert(ChannelManager ~= nil)
Engine.Quit()
)");
    const RunResult run = RunGameHost("--script " + script + " --frames 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
