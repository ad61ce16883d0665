/*
 * Holds the state of the process-wide crash agent: its configuration and the handled exceptions
 * reported to it. Members that touch this state take the one mutex. ReportException takes it
 * twice, first to check that the agent has started and to copy the extra-data handler, then to
 * store the report; the handler runs in between. A thread-local mark tells code called by the
 * handler that a report is being built.
 */
#include "engine/crash/CrashAgent.h"

#include <utility>

namespace eng {

namespace {

// One mark per thread, so a report built on one thread does not change the answer another thread
// gets.
thread_local bool buildingReport = false;

// Marks the thread for the handler's run; a report made from inside the handler leaves the mark in place.
class ReportBuildingScope {
public:
    // The earlier value is kept for the destructor. A nested scope finds true and puts true back;
    // only the outermost one returns the mark to false.
    ReportBuildingScope() : outer_(std::exchange(buildingReport, true)) {}
    ~ReportBuildingScope() { buildingReport = outer_; }
    ReportBuildingScope(const ReportBuildingScope&) = delete;
    ReportBuildingScope& operator=(const ReportBuildingScope&) = delete;

private:
    bool outer_;
};

}  // namespace

bool CrashAgent::BuildingReportOnThisThread() { return buildingReport; }

CrashAgent& CrashAgent::Instance() {
    static CrashAgent agent;
    return agent;
}

void CrashAgent::SetDebugMode(bool on) {
    std::lock_guard lock(mutex_);
    config_.debugMode = on;
}

void CrashAgent::ApplyDefaultConfig(std::string channel, std::string version, std::string user,
                                    long delayMilliseconds) {
    std::lock_guard lock(mutex_);
    config_.defaultConfigApplied = true;
    config_.channel = std::move(channel);
    config_.version = std::move(version);
    config_.user = std::move(user);
    config_.delayMilliseconds = delayMilliseconds;
}

void CrashAgent::SetAutoReportLevel(std::optional<CrashSeverity> level) {
    std::lock_guard lock(mutex_);
    config_.autoReportLevel = level;
}

void CrashAgent::SetQuitOnUncaughtException(bool quit) {
    std::lock_guard lock(mutex_);
    config_.quitOnUncaughtException = quit;
}

void CrashAgent::SetLogCallback(LogCallback callback) {
    std::lock_guard lock(mutex_);
    // Read before the move, since a moved-from function no longer tells whether a callback was
    // given.
    config_.hasLogCallback = static_cast<bool>(callback);
    logCallback_ = std::move(callback);
}

void CrashAgent::EnableUncaughtExceptionHandler(bool on) {
    std::lock_guard lock(mutex_);
    config_.uncaughtExceptionHandler = on;
}

void CrashAgent::SetExtraDataHandler(ExtraDataHandler handler) {
    std::lock_guard lock(mutex_);
    config_.hasExtraDataHandler = static_cast<bool>(handler);
    extraDataHandler_ = std::move(handler);
}

CrashAgentConfig CrashAgent::Config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

void CrashAgent::Start(std::string appId) {
    std::lock_guard lock(mutex_);
    started_ = true;
    appId_ = std::move(appId);
}

bool CrashAgent::IsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string CrashAgent::AppId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

void CrashAgent::ReportException(std::string name, std::string message, std::string stackText) {
    ExtraDataHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!started_) return;
        // A copy, because another thread may replace or clear the member while the handler runs
        // unlocked.
        handler = extraDataHandler_;
    }
    // The handler may log or read the engine, so it runs without the lock held.
    std::map<std::string, std::string> extraData;
    if (handler) {
        // The scope also clears the mark when the handler throws.
        const ReportBuildingScope building;
        extraData = handler();
    }
    std::lock_guard lock(mutex_);
    ++reportCount_;
    // Dropping the front keeps the list oldest first. After 300 reports it holds the last 256,
    // while the count says 300.
    if (reports_.size() == kMaxKeptReports) reports_.erase(reports_.begin());
    reports_.push_back({std::move(name), std::move(message), std::move(stackText), std::move(extraData)});
}

std::vector<HandledException> CrashAgent::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

std::uint64_t CrashAgent::ReportCount() const {
    std::lock_guard lock(mutex_);
    return reportCount_;
}

void CrashAgent::Reset() {
    std::lock_guard lock(mutex_);
    started_ = false;
    appId_.clear();
    // Brings back the declared defaults, so quitOnUncaughtException is true again.
    config_ = {};
    logCallback_ = nullptr;
    extraDataHandler_ = nullptr;
    reports_.clear();
    reportCount_ = 0;
}

}  // namespace eng
