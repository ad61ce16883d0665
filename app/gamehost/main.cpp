#include <CLI/CLI.hpp>

#include <filesystem>

#include "app/gamehost/GameHost.h"
#include "app/gamehost/ScriptRunner.h"

namespace {

// The installed data sits beside the executable ("<dir>/data"), as the build lays it out.
std::string DefaultAppDataDir(const char* argv0) {
    std::error_code ignored;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ignored);
    const auto dir = ignored ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    return (dir / "data").string();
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
    thimbra::host::ScriptRunOptions script;
    app.add_option("--script", script.scriptFile,
                   "Run this Lua file in a fresh world instead (as the start-up module), stepping --frames frames "
                   "(default 60) of --dt seconds; exits 1 after a script error");
    app.add_option("--dt", script.deltaTime, "Frame time step of --script runs, in seconds")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    if (!script.scriptFile.empty()) {
        if (app.count("--frames") > 0) script.frames = options.frames;
        script.appDataDir = options.appDataDir;
        return thimbra::host::ScriptRunner(script).Run();
    }

    if (options.frames == 0 && options.seconds == 0) options.frames = 120;
    return thimbra::host::GameHost(options).Run();
}
