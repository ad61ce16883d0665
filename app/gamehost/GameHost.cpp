#include "app/gamehost/GameHost.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace thimbra::host {

namespace {
constexpr int kTargetFrameRate = 60;
}

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() = default;

int GameHost::Run() {
    eng::Log::ResetCounts();
    eng::EngineSettings settings;
    settings.clockMode = eng::Clock::Mode::RealTime;
    settings.dataPath = options_.appDataDir;
    engine_ = std::make_unique<eng::Engine>(settings);
    engine_->GetClock().SetTargetFrameRate(kTargetFrameRate);
    if (!BootLaunchScene()) return 1;

    const auto start = std::chrono::steady_clock::now();
    const std::int64_t frames = engine_->Run(options_.frames, options_.seconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    eng::Log::Info("gamehost: stepped " + std::to_string(frames) + " frames in " + std::to_string(seconds) + " s");
    engine_.reset();
    if (!options_.reportFile.empty() && !WriteReport(frames, seconds)) return 1;
    return 0;
}

bool GameHost::BootLaunchScene() {
    std::string error;
    const eng::Template* launch = engine_->Resources().LoadTemplate(options_.launchScene, error);
    if (!launch) {
        eng::Log::Error("gamehost: cannot load the launch scene: " + error);
        return false;
    }
    engine_->LoadScene(*launch, launch->SceneName().empty() ? options_.launchScene : launch->SceneName());
    return true;
}

bool GameHost::WriteReport(std::int64_t frames, double seconds) const {
    nlohmann::json report = {
        {"frames", frames},
        {"seconds", seconds},
        {"errors", eng::Log::Count(eng::LogLevel::Error)},
        {"warnings", eng::Log::Count(eng::LogLevel::Warning)},
    };
    const std::string temporary = options_.reportFile + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << report.dump(2) << '\n';
        if (!file) {
            eng::Log::Error("gamehost: cannot write the report to '" + options_.reportFile + "'");
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, options_.reportFile, failure);
    if (failure) {
        eng::Log::Error("gamehost: cannot write the report to '" + options_.reportFile + "': " + failure.message());
        return false;
    }
    return true;
}

}  // namespace thimbra::host
