#include "app/gamehost/ScriptRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/gamehost/BattleDriver.h"
#include "app/gamehost/DataFolder.h"
#include "engine/core/FileIo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiComponents.h"
#include "engine/web/WebSystem.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/BuildUtils.h"
#include "src/base/Logger.h"
#include "src/battle/bullets/BattleDebugRecorder.h"
#include "src/battle/npcs/NpcDebugDrawing.h"
#include "src/battle/room/RoomDebugDrawing.h"
#include "src/launch/GameLaunch.h"
#include "src/base/GameUtility.h"
#include "src/net/LoggerHelper.h"
#include "src/platform/BuglySDK.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/SDK.h"
#include "src/platform/java_contract/SimulatedDevice.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/ScriptErrorLog.h"
#include "src/scripting/ScriptFolder.h"
#include "src/update/flow/AssetbundleUpdater.h"

namespace thimbra::host {
namespace {

// The resource system reads two local files; a set-up that takes longer than this is stuck.
constexpr int kSetUpFrameLimit = 600;
// Frames on the manual clock come as fast as they can, but the web client's thread reads files and fetches in
// real time: a frame with transfers in flight waits for one to finish (up to this long), so that a local file
// asked for in one frame is there in the next, however busy the machine.
constexpr std::chrono::milliseconds kTransferWaitPerFrame{100};

void StepAndAwaitTransfers(eng::Engine& engine, float deltaTime) {
    engine.StepFrame(deltaTime);
    eng::WebSystem::Of(engine).Client().WaitForFinished(std::chrono::steady_clock::now() + kTransferWaitPerFrame);
}

std::string SnapshotPath(const std::string& folder, std::int64_t frame, const char* suffix = "") {
    char name[48];
    std::snprintf(name, sizeof name, "frame_%06lld%s.png", static_cast<long long>(frame), suffix);
    return (std::filesystem::path(folder) / name).string();
}

// What the cameras showed on the screen in that frame (with their effects: the graded picture), beside the
// view from above; nothing when no camera drew to the screen.
bool WriteCameraSnapshot(const eng::RenderSystem& render, const std::string& path, std::string& error) {
    if (render.ScreenCameraCount() == 0 || !render.ScreenImage()) return true;
    return render.ScreenImage()->WritePng(path, error);
}

// Null when no snapshots were asked for; false when the folder cannot be made.
bool StartSnapshots(const ScriptRunOptions& options, eng::Engine& engine, BattleDebugRecorder*& recorder) {
    recorder = nullptr;
    if (options.snapshotEvery <= 0) return true;
    std::error_code failure;
    std::filesystem::create_directories(options.snapshotDir, failure);
    if (failure) {
        std::cerr << "gamehost: cannot make the snapshot folder '" << options.snapshotDir << "': " << failure.message()
                  << '\n';
        return false;
    }
    recorder = &engine.AddSystem<BattleDebugRecorder>(engine);
    recorder->AddDrawer(DrawRoomObjects);
    recorder->AddDrawer(DrawNpcs);
    return true;
}

// The run's persistent data folder: the one asked for, or a fresh temporary one that goes with the run.
class RunDataFolder {
public:
    RunDataFolder() = default;
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;
    ~RunDataFolder() {
        std::error_code ignored;
        if (temporary_) std::filesystem::remove_all(path_, ignored);
    }

    bool Prepare(const ScriptRunOptions& options, std::string& error) {
        if (options.dataDir.empty()) {
            temporary_ = MakeTemporaryDataFolder(path_, error);
            return temporary_;
        }
        std::error_code failure;
        path_ = std::filesystem::absolute(options.dataDir, failure).lexically_normal().string();
        if (failure) {
            error = "cannot resolve the data folder '" + options.dataDir + "': " + failure.message();
            return false;
        }
        return PrepareDataFolder(path_, options.resetData, error);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

// The component types that scene templates may name, as the full host registers them.
void RegisterComponentTypes() {
    eng::RegisterUiComponents();
    GameLaunch::Register();
    BuglySDK::RegisterBuglySDK();
}

// The launch's own first steps: the main thread, the frame rate, the log capture, and the application version
// and channel of the installed package (the version record that may wipe downloads is the launch's alone).
void StartLaunchServices() {
    SDK::Init();
    eng::Engine::Get().GetClock().SetTargetFrameRate(GameLaunch::kTargetFrameRate);
    LoggerHelper::Startup();
    const auto installedText = [](const char* name) {
        return GameUtility::SafeReadAllText(AssetBundleUtility::GetStreamingAssetsFilePath(name)).value_or("");
    };
    ChannelManager& channel = ChannelManager::instance();
    channel.appVersion = installedText(BuildUtils::AppVersionFileName);
    channel.Init(installedText(BuildUtils::ChannelNameFileName));
}

BattleDriver::Settings BattleSettings(const ScriptRunOptions& options) {
    BattleDriver::Settings settings;
    settings.options = options.battle;
    settings.scriptRun = true;
    settings.fixedFrameTime = options.deltaTime;
    settings.out = options.battle.replayHash ? stderr : stdout;
    settings.hashOut = options.hashOut;
    const BattleOptions& battle = options.battle;
    settings.announce = battle.seedGiven || battle.replayHash || !battle.recordFile.empty() ||
                        !battle.replayFile.empty() || !battle.picturesDir.empty() || !options.reportFile.empty();
    return settings;
}

// The resource version of the installed package, which a script run plays.
std::string InstalledResourceVersion() {
    const std::string text =
        GameUtility::SafeReadAllText(AssetBundleUtility::GetStreamingAssetsFilePath(BuildUtils::ResVersionFileName))
            .value_or("");
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

eng::Routine AwaitThenMark(eng::Routine routine, bool& done) {
    co_await std::move(routine);
    done = true;
}

// Reads the manifest and the asset-path map, in frames of no length so that the script starts at game time 0.
bool InitializeResources(eng::Engine& engine) {
    AssetBundleManager& resources = AssetBundleManager::Instance();
    bool done = false;
    resources.StartRoutine(AwaitThenMark(resources.Initialize(), done));
    for (int frame = 0; !done && frame < kSetUpFrameLimit; ++frame) StepAndAwaitTransfers(engine, 0);
    if (!done) std::cerr << "gamehost: the resource system did not initialise in " << kSetUpFrameLimit << " frames\n";
    return done;
}

}  // namespace

int ScriptRunner::Run() {
    std::error_code failure;
    const std::filesystem::path script = std::filesystem::absolute(options_.scriptFile, failure);
    if (failure || !std::filesystem::is_regular_file(script, failure)) {
        std::cerr << "gamehost: no script file at '" << options_.scriptFile << "'\n";
        return 2;
    }
    RunDataFolder dataFolder;
    std::string error;
    if (!dataFolder.Prepare(options_, error)) {
        std::cerr << "gamehost: " << error << '\n';
        return 2;
    }
    int scriptErrors = 0;
    // Errors the game core logs are printed as they happen, script errors among them (counted: the first ends
    // the run unless --keep-going).
    std::string lastLogged;
    Logger::SetErrorListener([&lastLogged](const std::string& text) {
        std::cerr << "error: " << text << '\n';
        lastLogged = text;
    });
    const eng::ListenerId listener =
        ScriptErrorLog::OnError().AddListener([&scriptErrors, &lastLogged](const std::string& text) {
            if (text != lastLogged) std::cerr << text << '\n';
            ++scriptErrors;
        });
    const int result = RunInWorld(script, dataFolder.Path(), scriptErrors);
    ScriptErrorLog::OnError().RemoveListener(listener);
    Logger::SetErrorListener(nullptr);
    return result;
}

int ScriptRunner::RunInWorld(const std::filesystem::path& script, const std::string& dataFolder,
                             const int& scriptErrors) {
    eng::EngineSettings settings;
    std::error_code ignored;
    settings.dataPath = std::filesystem::absolute(options_.appDataDir, ignored).string();
    settings.persistentDataPath = dataFolder;
    settings.settingsFile = (std::filesystem::path(dataFolder) / kSettingsFileName).string();
    eng::Engine engine(settings);
    RegisterComponentTypes();
    // Declared after the engine: the device goes first, as it must.
    java_contract::SimulatedDevice device(std::filesystem::path(dataFolder) / "downloads");
    device.Install(engine.AddSystem<eng::JavaBridge>());
    StartLaunchServices();
    if (!InitializeResources(engine)) return 2;

    auto folder = std::make_shared<ScriptFolder>(script.parent_path());
    folder->Place(std::string(LuaManager::luaAssetbundleAssetName) + "/" + "Common/Main.lua.bytes", script);
    LuaManager& manager = LuaManager::Instance();
    manager.SetScriptSource(folder);
    BattleDebugRecorder* recorder = nullptr;
    if (!StartSnapshots(options_, engine, recorder)) return 2;
    std::string error;
    BattleDriver& battle = engine.AddSystem<BattleDriver>(engine, BattleSettings(options_));
    if (!battle.Prepare(error)) {
        std::cerr << "gamehost: " << error << '\n';
        return 2;
    }
    if (eng::bind::LuaEnv* env = manager.GetLuaEnv()) battle.SeedGame(*env, InstalledResourceVersion());
    manager.OnInit();

    std::int64_t frames = 0;
    eng::RenderSystem* render = recorder ? &eng::RenderSystem::Of(engine) : nullptr;
    while ((scriptErrors == 0 || options_.keepGoing) && frames < options_.frames && !engine.App().QuitRequested() &&
           !battle.Finished()) {
        // The screen is drawn only in the frames that are pictured.
        if (render) render->SetScreenDrawn((frames + 1) % options_.snapshotEvery == 0);
        StepAndAwaitTransfers(engine, battle.NextFrameTime(options_.deltaTime));
        ++frames;
        if (recorder && frames % options_.snapshotEvery == 0 &&
            (!recorder->WriteSnapshot(SnapshotPath(options_.snapshotDir, frames), error) ||
             !WriteCameraSnapshot(*render, SnapshotPath(options_.snapshotDir, frames, "_camera"), error) ||
             !recorder->WriteScreenSnapshot(SnapshotPath(options_.snapshotDir, frames, "_screen"), error))) {
            std::cerr << "gamehost: " << error << '\n';
        }
    }
    if (const std::string calls = device.Summary(); !calls.empty()) {
        std::cout << "gamehost: simulated device calls:\n" << calls;
    }
    const int battleExit = battle.Finish();
    if (!options_.reportFile.empty()) {
        const nlohmann::json report = {{"frames", frames}, {"scriptErrors", scriptErrors}, {"battle", battle.Report()}};
        if (!eng::WriteFileAtomically(options_.reportFile, report.dump(2) + "\n", &error)) {
            std::cerr << "gamehost: cannot write the report: " << error << '\n';
            return 2;
        }
    }
    const std::string errors = options_.keepGoing ? " with " + std::to_string(scriptErrors) + " script errors" : "";
    eng::Log::Info("gamehost: " + script.filename().string() + (scriptErrors > 0 ? " failed" : " passed") + errors +
                   " after " + std::to_string(frames) + " frames");
    return scriptErrors > 0 || battleExit != 0 ? 1 : 0;
}

}  // namespace thimbra::host
