#pragma once

#include <memory>
#include <string>

#include "src/base/Logger.h"

namespace eng {
class WebRequest;
}

namespace thimbra {

// The logger's sink in the network layer: carries hand-overs to the main thread through LoggerHelper and
// uploads the listed errors every fifth report tick, in one POST to URLSetting::REPORT_ERROR_URL, while no
// earlier upload is in flight. A failed upload loses its errors: nothing retries it. Main thread only,
// except HandOver.
class ErrorReport final : public LogSink {
public:
    // Makes the one report the logger's sink (again, after a test removed it).
    static void Install();

    void HandOver(bool isError, std::string text) override;
    void CheckReportError() override;
    void SendToHttpSvr(const std::string& postData) override;
    bool CanTakeError() const override;
    int ReportCounter() const override { return counter_; }
    void Reset() override;

private:
    void DealWithReportError();

    int counter_ = 0;
    std::string sb_;
    std::shared_ptr<eng::WebRequest> upload_;
};

}  // namespace thimbra
