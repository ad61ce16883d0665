#include "app/gamehost/ScriptRunner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/gamehost/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/battle/bullets/BattleDebugRecorder.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/ScriptErrorLog.h"
#include "src/scripting/ScriptFolder.h"

namespace thimbra::host {
namespace {

std::string SnapshotPath(const std::string& folder, std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
    return (std::filesystem::path(folder) / name).string();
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
    bool scriptFailed = false;
    const eng::ListenerId listener = ScriptErrorLog::OnError().AddListener([&scriptFailed](const std::string& text) {
        std::cerr << text << '\n';
        scriptFailed = true;
    });

    eng::EngineSettings settings;
    settings.dataPath = std::filesystem::absolute(options_.appDataDir, failure).string();
    settings.persistentDataPath = dataFolder.Path();
    settings.settingsFile = (std::filesystem::path(dataFolder.Path()) / kSettingsFileName).string();
    eng::Engine engine(settings);
    auto folder = std::make_shared<ScriptFolder>(script.parent_path());
    folder->Place(std::string(LuaManager::luaAssetbundleAssetName) + "/" + "Common/Main.lua.bytes", script);
    LuaManager& manager = LuaManager::Instance();
    manager.SetScriptSource(folder);
    BattleDebugRecorder* recorder = nullptr;
    if (!StartSnapshots(options_, engine, recorder)) return 2;
    manager.OnInit();

    std::int64_t frames = 0;
    while (!scriptFailed && frames < options_.frames && !engine.App().QuitRequested()) {
        engine.StepFrame(options_.deltaTime);
        ++frames;
        if (recorder && frames % options_.snapshotEvery == 0 &&
            !recorder->WriteSnapshot(SnapshotPath(options_.snapshotDir, frames), error)) {
            std::cerr << "gamehost: " << error << '\n';
        }
    }
    ScriptErrorLog::OnError().RemoveListener(listener);
    eng::Log::Info("gamehost: " + script.filename().string() + (scriptFailed ? " failed" : " passed") + " after " +
                   std::to_string(frames) + " frames");
    return scriptFailed ? 1 : 0;
}

}  // namespace thimbra::host
