#include "engine/crash/CrashAgent.h"

#include <utility>

namespace eng {

CrashAgent& CrashAgent::Instance() {
    static CrashAgent agent;
    return agent;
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
    std::lock_guard lock(mutex_);
    if (!started_) return;
    ++reportCount_;
    if (reports_.size() == kMaxKeptReports) reports_.erase(reports_.begin());
    reports_.push_back({std::move(name), std::move(message), std::move(stackText)});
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
    reports_.clear();
    reportCount_ = 0;
}

}  // namespace eng
