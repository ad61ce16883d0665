#pragma once

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestOptions.h"

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

// The engine's web requests: every transfer runs on one curl multi handle that the frame loop advances
// with Step(), so requests make progress without threads and without ever blocking a frame.
// One client per engine; main thread only.
class WebClient {
public:
    WebClient();
    // Aborts whatever is still in flight; the caller's WebRequest objects stay readable.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Never null: a request that cannot be started (unsafe URL or header, unwritable saveToFile folder) is
    // returned already done with the reason in Error(). The transfer begins at the next Step().
    std::shared_ptr<WebRequest> Send(WebRequestOptions options);
    // Moves every transfer on as far as it can without waiting and completes the finished ones.
    void Step();
    void AbortAll();
    std::size_t InFlightCount() const;

private:
    void FailAll(WebRequestStatus status, const std::string& error);

    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<WebRequest>> inFlight_;
};

}  // namespace eng
