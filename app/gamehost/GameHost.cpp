/*
 * Runs one whole game session and turns its outcome into printed summaries, an optional JSON
 * report and an exit code. Run sets up in a strict order: logs, data folder, content address and
 * manifest key, then the engine, its services, the battle driver and the launch scene. After the
 * frames are stepped, it copies what the report needs out of the monitor, the driver and the
 * device before taking them down. Errors from the engine and the game core meet in Tally on the
 * way, and the update's statistics decide whether the run failed.
 */
#include "app/gamehost/GameHost.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/gamehost/BattleDriver.h"
#include "app/gamehost/DataFolder.h"
#include "app/gamehost/FramePacer.h"
#include "app/gamehost/MainJobMonitor.h"
#include "engine/core/FileIo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/crash/CrashAgent.h"
#include "engine/java/JavaBridge.h"
#include "engine/ui/UiComponents.h"
#include "src/launch/GameLaunch.h"
#include "src/base/GameUtility.h"
#include "src/base/Logger.h"
#include "src/platform/BuglySDK.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/java_contract/SimulatedDevice.h"
#include "src/scripting/LuaManager.h"
#include "src/update/flow/AssetbundleUpdater.h"
#include "src/update/ManifestSignature.h"
#include "src/base/URLSetting.h"
#include "tools/contentserver/ContentServer.h"

namespace thimbra::host {

namespace {
constexpr int kTargetFrameRate = 60;
// Errors listed in the report; the count covers them all.
constexpr std::size_t kReportedErrorLimit = 50;
constexpr const char* kShippedPublicKeyFile = "manifest_public.pem";
}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
GameHost::~GameHost() = default;

int GameHost::Run() {
    eng::Log::ResetCounts();
    // Held until Run returns, on the early failures too, so errors logged while the engine is
    // taken down are still tallied.
    const LogHooks hooks = HookIntoTheLogs();
    std::string error;
    // Rewrites options_.dataDir as an absolute path, which the engine settings and the device's
    // downloads folder below rely on.
    if (!PrepareDataFolder(options_.dataDir, options_.reset, error)) {
        eng::Log::Error("gamehost: " + error);
        return 1;
    }
    if (!StartContentNetwork() || !ConfigureManifestKey()) return 1;

    eng::EngineSettings settings;
    // Fixed frames run on a manual clock: real time since start-up is then the sum of the frames too.
    settings.clockMode = options_.battle.FixedFrames() ? eng::Clock::Mode::Manual : eng::Clock::Mode::RealTime;
    settings.dataPath = options_.appDataDir;
    settings.persistentDataPath = options_.dataDir;
    settings.settingsFile = (std::filesystem::path(options_.dataDir) / kSettingsFileName).string();
    engine_ = std::make_unique<eng::Engine>(settings);
    engine_->GetClock().SetTargetFrameRate(kTargetFrameRate);
    // The services need the engine to exist, and the monitor they add comes before the battle
    // driver, so its callback has to cope with a null battle_.
    InstallServices();
    if (!StartBattleDriver() || !BootLaunchScene()) return 1;

    const auto start = std::chrono::steady_clock::now();
    // With fixed frames the engine's clock is manual, so sleeping between frames would only
    // lengthen the run.
    FramePacer pacer(*engine_, options_.uncapped || options_.battle.FixedFrames());
    pacer.SetFrameTimeSource([this](float measured) { return battle_->NextFrameTime(measured); });
    const std::int64_t frames = pacer.Run(options_.frames, options_.seconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    eng::Log::Info("gamehost: stepped " + std::to_string(frames) + " frames in " + std::to_string(seconds) + " s");
    // Copied into a member, as are the values below, because WriteReport runs after the engine,
    // monitor and driver are gone.
    appVersion_ = ChannelManager::instance().appVersion;
    PrintErrorSummary();
    tipsAnswered_ = monitor_->TipsAnswered();
    // Must come while monitor_ and engine_ are still set, as FailureOfTheRun reads both.
    failure_ = FailureOfTheRun();
    monitor_ = nullptr;
    // The callback uses battle_, so it is taken back before that pointer is cleared.
    LuaManager::SetBeforeGameStart(nullptr);
    const int battleExit = battle_->Finish();
    battleReport_ = battle_->Report();
    battle_ = nullptr;
    deviceSummary_ = device_->Summary();
    std::printf("simulated device calls:\n%s", deviceSummary_.c_str());
    const std::string notifications = device_->NotificationSummary();
    std::printf("scheduled notifications:%s\n%s", notifications.empty() ? " none" : "", notifications.c_str());
    PrintCrashAgentSummary();
    // The engine goes before the device, which was installed into the engine's Java bridge, and
    // the embedded server stops after both.
    engine_.reset();
    device_.reset();
    if (server_) server_->Stop();
    // Written this late, the report's error and warning counts include what was logged during the
    // shutdown. Having no report file counts as success.
    const bool reportWritten = options_.reportFile.empty() || WriteReport(frames, seconds);
    if (!failure_.empty()) {
        // The last line says why, after every summary.
        std::fflush(stdout);
        std::fprintf(stderr, "gamehost: failed: %s\n", failure_.c_str());
        return 1;
    }
    // Zero needs three things: no failure of the run, a report written if one was asked for, and a
    // zero result from the battle driver.
    return reportWritten && battleExit == 0 ? 0 : 1;
}

// Adds the driver to the engine and hooks it into the start of the game scripts. A failed Prepare
// ends the run before the launch scene is loaded.
bool GameHost::StartBattleDriver() {
    BattleDriver::Settings settings;
    settings.options = options_.battle;
    // hashOut is stdout by default, so with replayHash the driver's other output gets stderr and
    // the two do not mix.
    settings.out = options_.battle.replayHash ? stderr : stdout;
    settings.hashOut = options_.hashOut;
    settings.interactive = options_.interactive;
    battle_ = &engine_->AddSystem<BattleDriver>(*engine_, settings);
    std::string error;
    if (!battle_->Prepare(error)) {
        eng::Log::Error("gamehost: " + error);
        return false;
    }
    // The resource version is read when the scripts start, not now, since the update may change
    // it. With no version after the update, the installed one is passed.
    LuaManager::SetBeforeGameStart([this](eng::bind::LuaEnv& env) {
        const UpdateStatistics& update = AssetbundleUpdater::Statistics();
        battle_->SeedGame(env, update.resVersionAfter.empty() ? update.installedResVersion : update.resVersionAfter);
    });
    return true;
}

// The order of the checks decides the message. A started game is no failure even if the update
// recorded one, and giving up is reported ahead of the plain update failure, with the recorded
// cause added to either. A game that did not start counts by itself only when the run was to stop
// after its start.
std::string GameHost::FailureOfTheRun() const {
    const UpdateStatistics& update = AssetbundleUpdater::Statistics();
    if (update.gameStarted) return {};
    const std::string cause = update.failure.empty() ? std::string() : ": " + update.failure;
    if (!monitor_->GaveUpOn().empty()) {
        return "gave up on the update after " + std::to_string(monitor_->Retries()) + " retries (" +
               monitor_->GaveUpOn() + ")" + cause;
    }
    if (!update.failure.empty()) {
        const bool closed = engine_->App().QuitRequested();
        return "the update failed" + cause + (closed ? "; the launch closed the application" : "");
    }
    if (options_.stopAfterGameStart) {
        char limit[32];
        // %g keeps the number short: 30 seconds prints as "30", where std::to_string would give
        // "30.000000".
        std::snprintf(limit, sizeof limit, "%g", options_.seconds);
        return std::string("the game did not start within ") + limit + " s";
    }
    return {};
}

// Sends errors from both logs to Tally. The listeners capture this host, so they must not outlive
// it; the returned LogHooks removes them.
GameHost::LogHooks GameHost::HookIntoTheLogs() {
    // The engine's errors reach the console by themselves; the game core's are printed here as they happen.
    const eng::Log::SinkId sink = eng::Log::AddSink([this](eng::LogLevel level, std::string_view message) {
        if (level == eng::LogLevel::Error) Tally(std::string(message));
    });
    Logger::SetErrorListener([this](const std::string& text) {
        // Counted apart from the engine log's own errors; WriteReport adds the two.
        ++coreErrorCount_;
        Tally(text);
        std::printf("error: %s\n", text.c_str());
        std::fflush(stdout);
    });
    // Every logged error makes a crash report, and building one logs lines of its own: noise unless asked for.
    if (!options_.verbose) {
        eng::Log::SetConsoleFilter([](eng::LogLevel level, std::string_view) {
            // Warnings and errors pass in any case. Lower levels are dropped only on a thread that
            // is building a crash report at that moment.
            return level >= eng::LogLevel::Warning || !eng::CrashAgent::BuildingReportOnThisThread();
        });
    }
    // Constructed directly in the caller's variable, so the destructor runs once, at the end of
    // Run, and not here.
    return LogHooks{sink};
}

// Undoes all three hooks. Clearing the console filter is also right for a verbose run, which set
// none.
GameHost::LogHooks::~LogHooks() {
    eng::Log::RemoveSink(sink);
    eng::Log::SetConsoleFilter(nullptr);
    Logger::SetErrorListener(nullptr);
}

// Feeds two lists with separate limits. loggedErrors_ takes the first 50 errors in full, repeats
// included, while errorTally_ groups by first line: "lost\nat A" and "lost\nat B" make two entries
// in the former and one with count 2 in the latter.
void GameHost::Tally(const std::string& error) {
    if (loggedErrors_.size() < kReportedErrorLimit) loggedErrors_.push_back(error);
    // Without a line break, find returns npos and substr takes the whole text.
    const std::string firstLine = error.substr(0, error.find('\n'));
    for (auto& [line, count] : errorTally_) {
        if (line == firstLine) {
            ++count;
            return;
        }
    }
    // Once 50 different first lines are held, a new one is left out, but those already listed go
    // on counting.
    if (errorTally_.size() < kReportedErrorLimit) errorTally_.emplace_back(firstLine, 1);
}

void GameHost::PrintErrorSummary() const {
    int total = 0;
    // The total sums the tally, so it covers the listed lines and not errors left out by the
    // limit.
    for (const auto& [line, count] : errorTally_) total += count;
    if (total == 0) return;
    std::printf("errors during the run: %d (first lines, by first appearance)\n", total);
    for (const auto& [line, count] : errorTally_) std::printf("  %dx %s\n", count, line.c_str());
}

void GameHost::PrintCrashAgentSummary() {
    const eng::CrashAgent& agent = eng::CrashAgent::Instance();
    const eng::CrashAgentConfig config = agent.Config();
    // The auto-report level has three readings: the Error level prints "errors and above", another
    // set level "on", and one that tests false "off".
    std::printf("crash-report agent: %s, %llu reports (debug %s, auto-report %s, quit on uncaught %s, "
                "uncaught handler %s, extra data %s)\n",
                agent.IsStarted() ? "started" : "not started", static_cast<unsigned long long>(agent.ReportCount()),
                config.debugMode ? "on" : "off",
                config.autoReportLevel == eng::CrashSeverity::Error ? "errors and above"
                : config.autoReportLevel                             ? "on"
                                                                     : "off",
                config.quitOnUncaughtException ? "yes" : "no", config.uncaughtExceptionHandler ? "on" : "off",
                config.hasExtraDataHandler ? "on" : "off");
}

// Settles the address the game starts from. The embedded server gets the same release and test
// paths as the game's configuration, so both sides agree on where content lies. A given contentUrl
// is used unchanged and starts no server.
bool GameHost::StartContentNetwork() {
    UrlConfiguration configuration = UrlConfiguration::FromBuildAndEnvironment();
    if (options_.contentUrl.empty()) {
        tools::ContentServerSettings serverSettings;
        serverSettings.root = options_.serverRoot;
        serverSettings.releasePath = configuration.releasePath;
        serverSettings.testPath = configuration.testPath;
        // Kept in a member because the server has to go on answering while the frames run, long
        // after this method returns.
        server_ = std::make_unique<tools::ContentServer>(serverSettings);
        std::string error;
        if (!server_->Start(error)) {
            eng::Log::Error("gamehost: cannot start the content server on '" + options_.serverRoot + "': " + error);
            return false;
        }
        std::string url = server_->Url();
        if (!url.empty() && url.back() == '/') url.pop_back();
        configuration.startUpBaseUrl = url;
        std::printf("gamehost: content server %s serving %s\n", server_->Url().c_str(), options_.serverRoot.c_str());
    } else {
        configuration.startUpBaseUrl = options_.contentUrl;
    }
    URLSetting::Reset();
    URLSetting::Configure(configuration);
    return true;
}

// Tries the named file, then the settings, then the file shipped with the application, and takes
// the first key found. A named file that is unreadable or empty ends the run, while finding no key
// in the other two places only logs a warning.
bool GameHost::ConfigureManifestKey() {
    std::string key;
    if (!options_.manifestKeyFile.empty()) {
        key = GameUtility::SafeReadAllText(options_.manifestKeyFile).value_or("");
        if (key.empty()) {
            eng::Log::Error("gamehost: cannot read the manifest public key file '" + options_.manifestKeyFile + "'");
            return false;
        }
    } else {
        key = ManifestSignature::PublicKeyFromSettings();
        if (key.empty()) {
            const auto shipped = std::filesystem::path(options_.appDataDir) / kShippedPublicKeyFile;
            key = GameUtility::SafeReadAllText(shipped.string()).value_or("");
        }
    }
    // Without a key every server manifest is refused, so the game runs on its installed content.
    if (key.empty()) eng::Log::Warning("gamehost: no manifest public key is configured; updates will be refused");
    AssetbundleUpdater::SetManifestPublicKey(std::move(key));
    return true;
}

void GameHost::InstallServices() {
    eng::RegisterUiComponents();
    GameLaunch::Register();
    BuglySDK::RegisterBuglySDK();
    // These three are shared by the whole process, so they are cleared here to keep an earlier
    // run's state out of this one.
    ChannelManager::Release();
    Logger::ResetState();
    eng::CrashAgent::Instance().Reset();
    auto& bridge = engine_->AddSystem<eng::JavaBridge>();
    device_ = std::make_unique<java_contract::SimulatedDevice>(std::filesystem::path(options_.dataDir) / "downloads");
    device_->Install(bridge);
    MainJobMonitor::Settings monitor;
    monitor.interactive = options_.interactive;
    // Passes -1 in place of a frame count when the run is not meant to stop after the game's
    // start.
    monitor.framesAfterStart = options_.stopAfterGameStart ? options_.framesAfterStart : -1;
    monitor.retry = {options_.retryWaitSeconds, options_.retryWaitMaxSeconds, options_.retries};
    // The lambda reads battle_ at each call, as the driver is added only later; until then it
    // answers false. With a frame count given explicitly it stays unset, so the battle does not
    // affect the stop.
    if (!options_.framesAfterStartGiven) monitor.battleUnderWay = [this] { return battle_ && battle_->BattleUnderWay(); };
    monitor_ = &engine_->AddSystem<MainJobMonitor>(monitor);
}

bool GameHost::BootLaunchScene() {
    std::string error;
    const eng::Template* launch = engine_->Resources().LoadTemplate(options_.launchScene, error);
    if (!launch) {
        eng::Log::Error("gamehost: cannot load the launch scene: " + error);
        return false;
    }
    // A template without a scene name is loaded under the path it was asked for by.
    engine_->LoadScene(*launch, launch->SceneName().empty() ? options_.launchScene : launch->SceneName());
    return true;
}

bool GameHost::WriteReport(std::int64_t frames, double seconds) const {
    const UpdateStatistics& update = AssetbundleUpdater::Statistics();
    // The JSON library makes an object from a list whose elements are all pairs starting with a
    // string, as here and under "resVersion". One element of another shape would turn that whole
    // list into an array.
    nlohmann::json report = {
        {"frames", frames},
        {"seconds", seconds},
        {"errors", static_cast<std::int64_t>(eng::Log::Count(eng::LogLevel::Error)) + coreErrorCount_},
        {"warnings", eng::Log::Count(eng::LogLevel::Warning)},
        {"appVersion", appVersion_},
        {"resVersion",
         {{"installed", update.installedResVersion},
          {"before", update.resVersionBefore},
          {"after", update.resVersionAfter}}},
        {"bundlesDownloaded", update.bundlesDownloaded},
        {"bytesDownloaded", update.bytesDownloaded},
        {"gameStarted", update.gameStarted},
        {"tipsAnswered", tipsAnswered_},
        {"failure", failure_},
        {"errorsLogged", loggedErrors_},
        {"battle", battleReport_},
    };
    std::string error;
    if (!eng::WriteFileAtomically(options_.reportFile, report.dump(2) + "\n", &error)) {
        eng::Log::Error("gamehost: cannot write the report: " + error);
        return false;
    }
    return true;
}

}  // namespace thimbra::host
