/*
 * Runs the gamehost program as a separate process through RunGameHost and judges it by its exit
 * code, its output and the files it leaves behind. Tests of the script surface write a Lua script
 * into a temporary folder and pass it with --script; the checks are then mostly the script's own
 * asserts, and the C++ side reads the outcome. Scripts that wait for loading poll in Update and
 * end the run with Engine.Quit, with --frames as the upper bound. The other tests read the JSON
 * report, the snapshots or the data folder once the process has ended.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <string>


#include "engine/assets/TextureAsset.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempDir.h"

namespace {

using RunResult = thimbra::test::CommandRun;

// Runs in `workingFolder` when one is given.
RunResult RunGameHost(const std::string& arguments, const std::string& workingFolder = "") {
    // With &&, a failed cd keeps the host from running in the wrong folder. Relative arguments
    // such as "--data-dir data" are resolved from this folder.
    const std::string start = workingFolder.empty() ? "" : "cd '" + workingFolder + "' && ";
    // Stderr is merged into the output, so a search finds a message whichever stream it was
    // written to.
    const std::string command = start + THIMBRA_GAMEHOST + " " + arguments + " 2>&1";
    return thimbra::test::RunCommand(command);
}

TEST(GameHostTest, StepsTheRequestedFramesAndWritesItsReport) {
    thimbra::test::TempDir dir;
    const std::string report = dir.File("report.json");
    const RunResult run = RunGameHost("--frames 5 --data-dir " + dir.File("data") + " --report " + report);
    // Asserted before the report is read, so a failed run stops here and shows its output rather
    // than a JSON parse error.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json summary = nlohmann::json::parse(thimbra::test::TempDir::Read(report));
    EXPECT_EQ(summary["frames"], 5);
    EXPECT_EQ(summary["errors"], 0);
}

// Downloaded files are read back through file:// addresses, which a relative folder would not make.
TEST(GameHostTest, ARelativeDataFolderWorksLikeAnAbsoluteOne) {
    thimbra::test::TempDir dir;
    const std::string report = dir.File("report.json");
    // The data folder "gh/D" is relative to the temporary folder the run starts in, which is why
    // the version record is looked for below dir at the end.
    const RunResult run = RunGameHost("--data-dir gh/D --frames-after-start 5 --report " + report, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json summary = nlohmann::json::parse(thimbra::test::TempDir::Read(report));
    EXPECT_TRUE(summary["gameStarted"]) << run.output;
    EXPECT_EQ(summary["resVersion"]["after"], "1.0.1");
    EXPECT_EQ(summary["errors"], 0) << summary["errorsLogged"].dump();
    EXPECT_EQ(thimbra::test::TempDir::Read(dir.File("gh/D/AssetBundles/res_version.bytes")), "1.0.1");
}

// The battle's heap figures per frame: operator new's and the Lua state's, apart and together.
TEST(GameHostTest, TheBattleReportCountsTheScriptsAllocationsApart) {
    // The first script only changes a number, which allocates nothing, so 0 is expected. The
    // second puts three new tables into the same three slots on every frame, so 3 is expected; the
    // slots themselves are made on the first Update and reused after it.
    thimbra::test::TempDir dir;
    const struct {
        const char* update;
        int tables;
    } cases[] = {{"local n = 0 function Update() n = n + 1 end", 0},
                 {"local kept = {} function Update() for i = 1, 3 do kept[i] = {} end end", 3}};
    for (const auto& script : cases) {
        thimbra::test::TempDir::WriteTo(dir.File("frames.lua"), script.update);
        const RunResult run = RunGameHost("--script " + dir.File("frames.lua") + " --frames 150 --data-dir " +
                                          dir.File("data") + " --report " + dir.File("report.json"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json heap =
            nlohmann::json::parse(thimbra::test::TempDir::Read(dir.File("report.json")))["battle"]["allocationsPerFrame"];
        // The median over the frames, so a few unusual ones, such as the first, do not move it.
        EXPECT_EQ(heap["scripts"]["p50"], script.tables) << script.update;
        // Medians do not add up in general. They do here because the script allocates the same
        // number in practically every frame, which shifts the native median by that constant: a
        // native median of 4 with 3 tables must give 7.
        EXPECT_EQ(heap["p50"], heap["native"]["p50"].get<int>() + script.tables) << heap.dump();
        // Means add up whatever the distribution, so only floating-point rounding is allowed for.
        EXPECT_NEAR(heap["mean"].get<double>(),
                    heap["native"]["mean"].get<double>() + heap["scripts"]["mean"].get<double>(), 1e-9);
    }
}

TEST(GameHostTest, HelpAndBadArguments) {
    const RunResult help = RunGameHost("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--frames"), std::string::npos);
    EXPECT_NE(RunGameHost("--frames -3").exitCode, 0);
}

TEST(GameHostTest, AMissingLaunchSceneIsAClearErrorAndAFailure) {
    // The application data is an empty folder and the content address an unreachable server, so
    // there is no launch scene to be had from either.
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
    // KBSizeToString takes kilobytes: 2048 / 1024 gives "2.0M", while 5 stays "5K". The patch is
    // checked while installed and again after its removal, when the native result must be back.
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("surface.lua", R"(
assert(AssetbundleUpdater.UPDATE_FAIL_KEY == "update_fail_key")
assert(AssetbundleUpdater.MAX_DOWNLOAD_NUM == 5)
assert(AssetbundleUpdater.KBSizeToString(2048) == "2.0M")
Patch.Install("AssetbundleUpdater", "KBSizeToString", function(kb) return "patched " .. kb end)
assert(AssetbundleUpdater.KBSizeToString(5) == "patched 5")
Patch.Remove("AssetbundleUpdater", "KBSizeToString")
assert(AssetbundleUpdater.KBSizeToString(5) == "5K")
assert(type(Adapt.WidthBlackAdapt) == "boolean")
assert(URLSetting.TEST_MODE_KEY ~= nil)
assert(ChannelManager ~= nil)
Engine.Quit()
)");
    const RunResult run = RunGameHost("--script " + script + " --frames 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace

namespace {

// A script's persistent files go into the run's own data folder, addressed absolutely, so the persistent copy of
// a file wins and reads back; without --data-dir the folder is a fresh temporary one that goes with the run.
TEST(GameHostTest, AScriptRunHasAnAbsoluteDataFolderOfItsOwn) {
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("persistent.lua", R"(
local root = AssetBundleUtility.GetPersistentDataPath()
assert(root:sub(1, 1) == "/", "persistent root " .. root)
print("persistent root=" .. root)
assert(AssetBundleUtility.GetPersistentFilePath("res_version.bytes") == "file://" .. root .. "/res_version.bytes")
assert(GameUtility.SafeWriteAllText(root .. "/note.txt", "kept"))
local request = AssetBundleManager.Instance:RequestAssetFileAsync("res_version.bytes")
function Update()
  if not request.isDone then return end
  assert(request.error == nil, request.error)
  print("res_version=" .. request.text)
  Engine.Quit()
end
)");
    // Differs from the installed 1.0.0, so the version the script prints tells which copy was
    // read. It has to be in place before the run starts.
    thimbra::test::TempDir::WriteTo(dir.Path() / "data" / "AssetBundles" / "res_version.bytes", "9.9.9");
    // Both the script and the data folder are given relative to the working folder, yet the script
    // must see an absolute persistent root.
    const RunResult given = RunGameHost("--script persistent.lua --frames 30 --data-dir data", dir.Path().string());
    ASSERT_EQ(given.exitCode, 0) << given.output;
    EXPECT_NE(given.output.find("persistent root=" + (dir.Path() / "data" / "AssetBundles").string() + "\n"),
              std::string::npos) << given.output;
    EXPECT_NE(given.output.find("res_version=9.9.9"), std::string::npos) << given.output;
    EXPECT_EQ(thimbra::test::TempDir::Read(dir.File("data/AssetBundles/note.txt")), "kept");

    // Leaves only the script in the folder, so the second run finds no persistent copy, falls back
    // to the installed 1.0.0, and anything it drops here would show in the count at the end.
    std::filesystem::remove_all(dir.Path() / "data");
    const RunResult fresh = RunGameHost("--script persistent.lua --frames 30", dir.Path().string());
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    EXPECT_NE(fresh.output.find("res_version=1.0.0"), std::string::npos) << fresh.output;
    // The match holds iterators into fresh.output, so that string must stay alive and unchanged
    // while root is read. The dot does not match a newline, so the group ends with the printed
    // line.
    std::smatch root;
    ASSERT_TRUE(std::regex_search(fresh.output, root, std::regex("persistent root=(.*)\n"))) << fresh.output;
    // The printed root is the AssetBundles folder inside the data folder, so its parent is the
    // data folder itself, which must be gone once the process has ended.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root[1].str()).parent_path())) << root[1];
    // Nothing lands in the folder the runner was started from.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace

namespace {

// The runner's world is the one the launch sets up: the script runs on the recorded main thread with the simulated
// phone as the Java side, the installed package's version and channel, and a resource system that has read its
// manifest and asset-path map.
TEST(GameHostTest, AScriptRunsOnTheFoundationsTheLaunchSetsUp) {
    // The event call goes through pcall so that its error text becomes the assert's message.
    // Time.time must still be 0 because these checks run in the script's body, before any Update.
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("foundations.lua", R"(
local sent, failure = pcall(ActivityBridge.SentDataRangersEvent, "e", {k = "Yes"})
assert(sent, failure)
assert(DeviceUtil.GetAndroidVersion() == 33, "no simulated phone")
assert(ChannelManager.instance.appVersion == "1.0.0", ChannelManager.instance.appVersion)
assert(ChannelManager.instance.channelName == "Test", ChannelManager.instance.channelName)
local resources = AssetBundleManager.Instance
assert(resources.curManifest.IsLoaded, "no manifest")
local loader = resources:LoadAssetAsync("battle/prefabs/bullet.prefab")
assert(loader ~= nil, "the asset-path map was not read")
assert(Time.time == 0, "the script starts at game time " .. Time.time)
Engine.Quit()
)");
    const RunResult run = RunGameHost("--script " + script + " --frames 2 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The script finishing only shows that the call raised no error; this line shows that the
    // event reached the simulated Java side, exactly once.
    EXPECT_NE(run.output.find("CSharpBridge.SentDataRangersEvent x1"), std::string::npos) << run.output;
    const RunResult help = RunGameHost("--help");
    EXPECT_NE(help.output.find("main thread recorded"), std::string::npos) << help.output;
}

}  // namespace

namespace {

// The manager hands its loaders out as their base classes; scripts still reach the concrete loaders' members.
TEST(GameHostTest, ScriptsGetTheLoadersAsTheirOwnClasses) {
    // Right after the request, waitingCount equals the length of waitingList; once the bundle is
    // done the list is empty but the count is still above 0, so it is not the number still being
    // waited for. Disposing the asset loader and asking again must give the same Sequence, which
    // shows that the loader was reused from the pool.
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("loaders.lua", R"(
local resources = AssetBundleManager.Instance
local asset = resources:LoadAssetAsync("ui/prefabs/view/ui_launch.prefab")
local bundle = resources:LoadAssetBundleAsync("battle/prefabs.assetbundle")
assert(asset.AssetName == "ui/prefabs/view/ui_launch.prefab", tostring(asset))
assert(math.type(asset.Sequence) == "integer" and math.type(bundle.Sequence) == "integer")
assert(bundle.waitingCount == #bundle.waitingList, "waiting " .. bundle.waitingCount)
function Update()
  if not (asset.isDone and bundle.isDone) then return end
  assert(asset.asset ~= nil and bundle.assetbundle ~= nil)
  assert(bundle.waitingCount > 0 and #bundle.waitingList == 0)
  local sequence = asset.Sequence
  asset:Dispose()
  asset = resources:LoadAssetAsync("ui/prefabs/view/ui_launch.prefab")
  assert(asset.Sequence == sequence, "pooled loader " .. asset.Sequence .. " after " .. sequence)
  asset:Dispose()
  bundle:Dispose()
  Engine.Quit()
end
)");
    const RunResult run = RunGameHost("--script " + script + " --frames 60 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The last asserts run only once both loaders are done, so the passing message is looked for
    // besides the exit code.
    EXPECT_NE(run.output.find("passed after"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// With snapshots the runner writes, beside the view from above, the screen as the cameras draw it: here a
// grading that turns red around (r -> 1 - r), so the background (0.4, 0.6, 0.8) shows as (0.6, 0.6, 0.8).
TEST(GameHostTest, SnapshotsShowTheCamerasGradedImageBesideTheViewFromAbove) {
    // The strip holds sixteen 16 x 16 tiles side by side, one per blue level, with red running
    // along x and green upwards from the bottom row. For r = 3, g = 0, b = 2 the pixel is x = 35,
    // y = 15 and its colour (0.8, 0, 2/15).
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("graded.lua", R"(
Screen.SetResolution(54, 117, true)
local camera = SceneObject.New("camera"):AddComponent("Camera")
camera.backgroundColor = Color(0.4, 0.6, 0.8, 1)
local strip = Texture("red_around", 256, 16)
for b = 0, 15 do for g = 0, 15 do for r = 0, 15 do
  strip:SetPixel(b * 16 + r, 15 - g, Color(1 - r / 15, g / 15, b / 15, 1))
end end end
camera.sceneObject:AddComponent("MLPEColorGrading3DLUT").lutTex = strip
)");
    const std::string snapshots = dir.File("snapshots");
    // The script never quits, so all ten frames run and a snapshot every five gives frames 5 and
    // 10.
    const RunResult run = RunGameHost("--script " + script + " --frames 10 --snapshot-every 5 --snapshot-dir " + snapshots +
                                      " --data-dir " + dir.File("data"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(snapshots + "/frame_000005.png"));
    EXPECT_TRUE(std::filesystem::exists(snapshots + "/frame_000010.png"));
    std::string error;
    const auto picture = eng::TextureAsset::Decode("camera", thimbra::test::TempDir::Read(snapshots + "/frame_000010_camera.png"), &error);
    ASSERT_NE(picture, nullptr) << error;
    // The size set by the script's Screen.SetResolution, so the picture is the camera's screen and
    // not the view from above.
    EXPECT_EQ(picture->Width(), 54);
    EXPECT_EQ(picture->Height(), 117);
    const std::vector<std::uint8_t>& pixels = picture->Pixels();
    // The scene holds nothing but a camera, so the first pixel, four RGBA bytes, stands for the
    // background. Its levels fall on the table's grid (0.4, 0.6 and 0.8 of 15 are 6, 9 and 12), so
    // no blending between entries is involved: red becomes 1 - 6/15 = 0.6, giving 153, 153 and 204
    // out of 255.
    EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 4), (std::vector<int>{153, 153, 204, 255}));
}

}  // namespace

namespace {

// A strip PNG from the demo bundles, found by its package path once loaded, grades as its own pixels say.
TEST(GameHostTest, AGradingStripComesFromTheBundlesAsALoadedTexture) {
    // Find must give nil before the load, so the later hit comes from the bundle. Entry (15, 15,
    // 15) is the table's answer for pure white: red stays 1 and blue drops to 217/255, about 0.85,
    // which an identity table would not give. The loader is disposed only after the strip has been
    // used.
    thimbra::test::TempDir dir;
    const std::string script = dir.Write("bundle_strip.lua", R"(
local path = "common/textures/lut_warm.png"
assert(Texture.Find(path) == nil, "not loaded yet")
local loader = AssetBundleManager.Instance:LoadAssetAsync(path)
function Update()
  if not loader.isDone then return end
  local strip = Texture.Find(path)
  assert(strip ~= nil and strip.width == 256 and strip.height == 16, "the strip " .. tostring(strip))
  local grading = SceneObject.New("camera"):AddComponent("Camera").sceneObject:AddComponent("MLPEColorGrading3DLUT")
  grading:Convert(strip)
  local white = grading.converted3DLut:GetPixel(15, 15, 15)
  assert(white.r == 1 and math.abs(white.b - 217 / 255) < 1e-6, tostring(white))
  loader:Dispose()
  Engine.Quit()
end
)");
    const RunResult run = RunGameHost("--script " + script + " --frames 60 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("passed after"), std::string::npos) << run.output;
}

}  // namespace
