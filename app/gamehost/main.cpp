/*
 * Turns the command line into settings for either the full host or a single script run, and
 * returns the exit code of the one it starts. Options are bound to variables that already hold
 * their defaults, so whether the user gave a value is asked of the parser afterwards. The work
 * after parsing is ordered: stdout is redirected before anything runs, and defaults that depend on
 * other options are filled in last. Options that cannot be combined, or a failed redirection, end
 * the process with 2.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "app/gamehost/DataFolder.h"
#include "app/gamehost/GameHost.h"
#include "app/gamehost/ScriptRunner.h"
#include "src/launch/GameScripting.h"

namespace {

// The installed data sits beside the executable ("<dir>/data"), as the build lays it out.
std::string DefaultAppDataDir(const char* argv0) {
    // /proc/self/exe names the real executable whatever the working directory or a symbolic link
    // used to start it. If it cannot be resolved, the directory part of argv[0] is used; a bare
    // "gamehost" then gives the relative path "data".
    std::error_code ignored;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ignored);
    const auto dir = ignored ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    return (dir / "data").string();
}

// The demo server folder sits beside the executable too ("<dir>/demo-server").
std::string DefaultServerRoot(const std::string& appDataDir) {
    // Derived from the data folder, so it follows --app-data: "/opt/game/data" gives
    // "/opt/game/demo-server".
    return (std::filesystem::path(appDataDir).parent_path() / "demo-server").string();
}

}  // namespace

int main(int argc, char** argv) {
    thimbra::host::HostOptions options;
    options.appDataDir = DefaultAppDataDir(argv[0]);

    CLI::App app{"gamehost: runs the game core headless - boots the launch scene and steps frames in real time"};
    app.add_option("--frames", options.frames, "Stop after this many frames (0: no limit)")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of real time (0: no limit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--report", options.reportFile, "Write a JSON summary of the run to this file");
    app.add_option("--app-data", options.appDataDir, "The application's installed data folder")
        ->capture_default_str();
    // Has to be set before the option is added, because capture_default_str() copies the value of
    // that moment into the help text.
    options.dataDir = thimbra::host::DefaultDataFolder();
    app.add_option("--data-dir", options.dataDir, "Persistent data folder (settings, downloaded bundles)")
        ->capture_default_str();
    app.add_flag("--reset", options.reset, "Empty the persistent data folder first");
    app.add_flag("--verbose", options.verbose, "Also show the lines the crash-report agent logs for every report");
    app.add_flag("--uncapped", options.uncapped,
                 "Step frames as fast as they come instead of at 60 frames per second (for headless runs)");
    app.add_option("--content-url", options.contentUrl,
                   "Start-up base address of the content network (default: an embedded content server)");
    // Stays empty unless given; the default can only be worked out after parsing, when --app-data
    // is final.
    app.add_option("--server-root", options.serverRoot,
                   "Folder the embedded content server serves (default: demo-server beside the app data)");
    app.add_option("--manifest-key", options.manifestKeyFile,
                   "PEM file of the public key server manifests must be signed with (default: "
                   "$THIMBRA_MANIFEST_PUBLIC_KEY, $THIMBRA_MANIFEST_PUBLIC_KEY_FILE, else <app-data>/manifest_public.pem)");
    app.add_option("--frames-after-start", options.framesAfterStart,
                   "Without --frames/--seconds: frames to step once the game scripts started (given, also while the "
                   "game's battle runs; else a game with a battle status plays it to its end)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--retry-wait", options.retryWaitSeconds,
                   "Unattended: seconds before answering the first retry tip; each further retry waits twice as long")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--retry-wait-max", options.retryWaitMaxSeconds, "Unattended: the longest wait before a retry")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--retries", options.retries,
                   "Unattended: retry tips answered before the run gives up (and exits with a failure)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    thimbra::host::ScriptRunOptions script;
    app.add_option("--script", script.scriptFile,
                   "Run this Lua file as the start-up module of a fresh game world instead. First the runner sets up "
                   "what the launch does before the game's scripts run: main thread recorded, frame rate 60, log "
                   "capture, the simulated phone as the Java side (its calls listed at the end), the installed "
                   "app version and channel in ChannelManager, AssetBundleManager with its manifest and asset-path "
                   "map read (installed root <app-data>/installed/AssetBundles, persistent root "
                   "<data folder>/AssetBundles). The data folder is --data-dir when given, else a fresh temporary "
                   "folder removed at exit. Then it steps --frames frames (default 60) of --dt seconds; exits 1 "
                   "after a script error");
    app.add_flag("--keep-going", script.keepGoing,
                 "With --script: log every script error and run all frames; exit 1 at the end if there was one");
    app.add_option("--dt", script.deltaTime, "Frame time step of --script runs, in seconds")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--snapshot-every", script.snapshotEvery,
                   "With --script: write pictures of the field seen from above and of the screen every N frames "
                   "(0: none)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--snapshot-dir", script.snapshotDir, "Folder of the --snapshot-every pictures")
        ->capture_default_str();
    // An alias into the host's options: the battle options below land there directly, and a script
    // run receives a copy of them later.
    thimbra::host::BattleOptions& battle = options.battle;
    app.add_option("--seed", battle.seed,
                   "Seed of every random source of the battle (default 1); given, the battle runs on fixed frames of "
                   "1/60 s (rounded to 1/4096 s), as fast as they come")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--scale", battle.scale, "Monsters and bullets of the battle times this (the global BattleScale)")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_flag("--replay-hash", battle.replayHash,
                 "Print 'frame <n> <hash>' on stdout for every battle frame (a hash of every pawn and bullet), "
                 "on fixed frames; everything else goes to stderr");
    app.add_option("--record", battle.recordFile,
                   "Write the battle's frame times, touches, joystick sticks and hashes into this file");
    app.add_option("--replay", battle.replayFile,
                   "Play a battle record again, checking every frame's hash; exits 1 at the first frame that differs");
    app.add_option("--pictures", battle.picturesDir,
                   "Folder for pictures of the field (from above, and the screen) during the battle");
    app.add_option("--picture-every", battle.pictureEvery, "Seconds of battle time between --pictures")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // On a parse error, and also for --help, this macro prints the message and returns from main,
    // so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    // The value alone cannot tell "--seed 1" from the default of 1, yet only a given seed puts the
    // battle on fixed frames.
    battle.seedGiven = app.count("--seed") > 0;
    options.framesAfterStartGiven = app.count("--frames-after-start") > 0;
    if (!battle.recordFile.empty() && !battle.replayFile.empty()) {
        std::fprintf(stderr, "gamehost: --record and --replay cannot be combined\n");
        return 2;
    }
    // The hashes alone on stdout: everything else printed goes to stderr.
    if (battle.replayHash) {
        // The order matters: the real stdout is duplicated first, since after dup2 descriptor 1
        // leads to stderr and only hashFd still reaches the old target. With "--replay-hash >
        // hashes.txt" the file receives the hashes, while printf and std::cout output goes to
        // stderr. The stream is left open for the whole run and is flushed when the process exits
        // normally.
        const int hashFd = dup(STDOUT_FILENO);
        std::FILE* hashOut = hashFd >= 0 ? fdopen(hashFd, "w") : nullptr;
        if (!hashOut || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            std::fprintf(stderr, "gamehost: cannot set stdout aside for the hashes\n");
            return 2;
        }
        // Both option sets get the stream, because the choice between script and host comes later.
        options.hashOut = script.hashOut = hashOut;
    }
    if (script.snapshotEvery > 0 && script.snapshotDir.empty()) script.snapshotDir = "snapshots";
    thimbra::SetUpGameScripting();

    // Only the values copied here, besides those bound to script itself, reach a script run;
    // --seconds, --uncapped or --content-url have no effect on it.
    if (!script.scriptFile.empty()) {
        // Without this check the host's frame default would replace the script run's own 60.
        if (app.count("--frames") > 0) script.frames = options.frames;
        script.appDataDir = options.appDataDir;
        // An empty dataDir is what makes the runner create a temporary folder. Copying the default
        // unasked would run scripts in the host's persistent folder, and --reset would then empty
        // it.
        if (app.count("--data-dir") > 0) script.dataDir = options.dataDir;
        script.resetData = options.reset;
        script.battle = battle;
        script.reportFile = options.reportFile;
        return thimbra::host::ScriptRunner(script).Run();
    }

    if (options.serverRoot.empty()) options.serverRoot = DefaultServerRoot(options.appDataDir);
    // A prompt needs a terminal at both ends. This comes after the redirection, so with
    // --replay-hash the second test looks at stderr's target: hashes sent to a file still leave
    // the dialog answerable from the keyboard.
    options.interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    // A launch that never starts the game (a server that keeps failing) still ends, and so does a battle that
    // never does.
    if (options.frames == 0 && options.seconds == 0) {
        // An explicit "--frames 0" or "--seconds 0" counts as no limit and arrives here too. A
        // non-zero value for either skips both lines, so the run then keeps just the limits that
        // were given.
        options.stopAfterGameStart = true;
        options.seconds = 300;
    }

    return thimbra::host::GameHost(options).Run();
}
