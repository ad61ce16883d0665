/*
 * Gathers the logger's listed errors into one text and posts it, with upload_ serving as the
 * in-flight marker. CheckReportError is the entry on each tick and leads through
 * DealWithReportError to SendToHttpSvr; HandOver takes a separate path, straight to LoggerHelper.
 */
#include "src/net/ErrorReport.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/web/WebSystem.h"
#include "src/net/LoggerHelper.h"
#include "src/base/URLSetting.h"

namespace thimbra {

void ErrorReport::Install() {
    static ErrorReport report;
    Logger::SetSink(&report);
}

void ErrorReport::HandOver(bool isError, std::string text) {
    LoggerHelper::LogToMainThread(isError ? LoggerHelper::LOG_TYPE::LOG_ERR : LoggerHelper::LOG_TYPE::LOG,
                                  std::move(text));
}

void ErrorReport::CheckReportError() {
    ++counter_;
    if (counter_ % 5 != 0) return;
    // A skipped tick keeps the errors listed; the next try comes five ticks later.
    if (!CanTakeError()) return;
    DealWithReportError();
    // With nothing to report the count runs on; 1005 is the first multiple of five above 1000, so
    // restarting there keeps the rhythm.
    if (counter_ > 1000) counter_ = 0;
}

void ErrorReport::DealWithReportError() {
    if (Logger::ErrorList().empty()) return;
    counter_ = 0;
    sb_.clear();
    for (const std::string& error : Logger::TakeErrors()) sb_.append(error).append(" | \n");
    SendToHttpSvr(sb_);
}

void ErrorReport::SendToHttpSvr(const std::string& postData) {
    if (postData.empty()) return;
    eng::WebRequestOptions options;
    options.method = eng::WebMethod::Post;
    options.url = URLSetting::REPORT_ERROR_URL;
    options.body = postData;
    options.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
    options.timeoutSeconds = Logger::kReportTimeoutSeconds;
    // The next report waits until this one is done.
    upload_ = eng::WebSystem::Of(eng::Engine::Get()).Client().Send(std::move(options));
}

bool ErrorReport::CanTakeError() const { return !upload_ || upload_->IsDone(); }

void ErrorReport::Reset() {
    counter_ = 0;
    sb_.clear();
    upload_.reset();
}

}  // namespace thimbra
