#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/gamehost/BattleOptions.h"

namespace thimbra::host {

// What `gamehost --script` was asked to run.
struct ScriptRunOptions {
    std::string scriptFile;
    std::int64_t frames = 60;
    float deltaTime = 1.0f / 60.0f;
    std::string appDataDir;
    // The persistent data folder of the run (made absolute); empty: a fresh temporary folder, removed when
    // the run ends. `resetData` empties a given folder first.
    std::string dataDir;
    bool resetData = false;
    // Every this many frames a picture of the field seen from above goes into snapshotDir (0: none), and, when
    // cameras draw to the screen, what they show.
    std::int64_t snapshotEvery = 0;
    std::string snapshotDir;
    // Log every script error and run on to the last frame (exit 1 at the end if there was one), instead of
    // stopping at the first.
    bool keepGoing = false;
    // Seed, scale, hashes, record and replay, pictures: as the main job plays its battle (BattleDriver).
    BattleOptions battle;
    std::FILE* hashOut = stdout;
    // JSON with the battle's figures, if set.
    std::string reportFile;
};

// Runs a script in the game's world, for script developers' own tests. Before the script, the runner sets up
// what the launch does before the game's scripts run: the main thread is recorded, the frame rate is 60, the
// log capture runs, the simulated phone is the Java side (its calls are listed at the end), the installed
// package's application version and channel are in ChannelManager, and AssetBundleManager has read the
// manifest and the asset-path map. The installed root is "<appDataDir>/installed/AssetBundles" and the
// persistent root "<dataDir>/AssetBundles", both absolute, with the settings database in the data folder. The
// set-up's frames have no length, so the script starts at game time 0 (Time.frameCount counts them).
//
// The file is the common start-up module (modules it requires are found beside it, "A.B" as "A/B.lua");
// then frames of deltaTime seconds are stepped on a manual clock, calling its "Update", "LateUpdate" and
// "FixedUpdate", until the frame count is reached or the script calls Engine.Quit(). The first script
// error is printed with its chunk name and line and ends the run. With snapshots asked for, the battle is
// recorded and drawn every snapshotEvery frames from above into "<snapshotDir>/frame_<number>.png", as the
// screen shows it (the main camera's view with the interface over it) into "frame_<number>_screen.png", and as
// the cameras draw it after their effects (a colour grading, a transition) into "frame_<number>_camera.png"
// when any camera draws to the screen.
//
// The battle: the script's GameMain.status if it keeps one, else its frames from the first on; see
// BattleDriver. Its random sources are seeded before the script runs.
class ScriptRunner {
public:
    explicit ScriptRunner(ScriptRunOptions options) : options_(std::move(options)) {}

    // 0 when the script ran without error, 1 after a script error, 2 when the file cannot be read or the world
    // cannot be set up.
    int Run();

private:
    int RunInWorld(const std::filesystem::path& script, const std::string& dataFolder, const int& scriptErrors);

    ScriptRunOptions options_;
};

}  // namespace thimbra::host
