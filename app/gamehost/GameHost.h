#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/gamehost/HostOptions.h"
#include "engine/core/Log.h"

namespace eng {
class Engine;
}

namespace thimbra::tools {
class ContentServer;
}

namespace thimbra::java_contract {
class SimulatedDevice;
}

namespace thimbra::host {

class BattleDriver;
class MainJobMonitor;

// The game host: boots the launch scene in a real-time engine over the persistent data folder, with a simulated
// device on the Java side and (unless told another address) an embedded content server, steps frames until the
// limits, a quit request, the battle's end (BattleDriver) or, when the game keeps no battle status, some frames
// after the game started, and writes the run's report.
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Returns the process exit code.
    int Run();

private:
    // The run's hooks into the engine log, the game's error list and the console, removed with it.
    struct LogHooks {
        eng::Log::SinkId sink;
        ~LogHooks();
    };
    LogHooks HookIntoTheLogs();
    // Keeps an error for the report and the summary at exit.
    void Tally(const std::string& error);
    void PrintErrorSummary() const;
    bool StartContentNetwork();
    static void PrintCrashAgentSummary();
    bool ConfigureManifestKey();
    void InstallServices();
    bool BootLaunchScene();
    bool StartBattleDriver();
    bool WriteReport(std::int64_t frames, double seconds) const;
    // Why the run failed (the update failed, the monitor gave up on it, the game never started although the run
    // waited for it), or empty; read once the engine stopped.
    std::string FailureOfTheRun() const;

    HostOptions options_;
    std::unique_ptr<tools::ContentServer> server_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<java_contract::SimulatedDevice> device_;
    MainJobMonitor* monitor_ = nullptr;
    BattleDriver* battle_ = nullptr;
    nlohmann::json battleReport_;
    std::string appVersion_;
    int tipsAnswered_ = 0;
    std::int64_t coreErrorCount_ = 0;
    std::string deviceSummary_;
    std::string failure_;
    std::vector<std::string> loggedErrors_;
    // The first line of each distinct error with its count, in the order they first came.
    std::vector<std::pair<std::string, int>> errorTally_;
};

}  // namespace thimbra::host
