#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// One exception the game handled itself and reported (a logged error, for instance).
struct HandledException {
    std::string name;
    std::string message;
    std::string stackText;
    // What the extra-data handler gave when the report was built.
    std::map<std::string, std::string> extraData;
};

// Log severities the agent can report on its own.
enum class CrashSeverity { Info, Warning, Error, Exception };

// How the game configured the agent, for the host's summary and for tests.
struct CrashAgentConfig {
    bool debugMode = false;
    bool defaultConfigApplied = false;
    std::string channel, version, user;
    long delayMilliseconds = 0;
    std::optional<CrashSeverity> autoReportLevel;  // none: log messages are not reported by themselves
    bool quitOnUncaughtException = true;
    bool hasLogCallback = false;
    bool uncaughtExceptionHandler = false;
    bool hasExtraDataHandler = false;
};

// The client agent of the crash-reporting service. On a phone it uploads reports; here it keeps the handled
// exceptions it was given so that the host and tests can see what would have gone out. Reports made before
// Start are ignored, as the real agent ignores them before it is initialised.
// Thread-safe. It never writes to the engine log: the logger hands errors to it from inside a log sink.
class CrashAgent {
public:
    // The most recent reports are kept; older ones are only counted, so a long session cannot exhaust memory.
    static constexpr std::size_t kMaxKeptReports = 256;

    // The agent of this process.
    static CrashAgent& Instance();

    using ExtraDataHandler = std::function<std::map<std::string, std::string>()>;
    using LogCallback = std::function<void(const std::string&)>;

    // ----- configuration, in the order a game applies it before Start -----
    void SetDebugMode(bool on);
    void ApplyDefaultConfig(std::string channel, std::string version, std::string user, long delayMilliseconds);
    void SetAutoReportLevel(std::optional<CrashSeverity> level);
    void SetQuitOnUncaughtException(bool quit);
    // A null callback registers none.
    void SetLogCallback(LogCallback callback);
    void EnableUncaughtExceptionHandler(bool on);
    // Called (outside the agent's lock) each time a report is built; its table goes with the report.
    void SetExtraDataHandler(ExtraDataHandler handler);
    CrashAgentConfig Config() const;

    // Initialises the agent with the application's id at the crash service; reports are taken from now on.
    void Start(std::string appId);
    bool IsStarted() const;
    std::string AppId() const;

    void ReportException(std::string name, std::string message, std::string stackText);
    // True on the calling thread while it runs the extra-data handler for a report: what is logged then
    // belongs to the report (a console may leave it out).
    static bool BuildingReportOnThisThread();

    // The kept reports, oldest first.
    std::vector<HandledException> Reports() const;
    // Every report taken since start, kept or not.
    std::uint64_t ReportCount() const;

    // Back to the state before Start, with no reports (a fresh run of the host, or a test).
    void Reset();

private:
    mutable std::mutex mutex_;
    bool started_ = false;
    std::string appId_;
    CrashAgentConfig config_;
    LogCallback logCallback_;
    ExtraDataHandler extraDataHandler_;
    std::vector<HandledException> reports_;
    std::uint64_t reportCount_ = 0;
};

}  // namespace eng
