#include "engine/web/WebClient.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace eng {

namespace {

bool InitialiseCurlOnce() {
    static std::once_flag once;
    static bool initialised = false;
    std::call_once(once, [] { initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return initialised;
}

}  // namespace

WebClient::WebClient() {
    // Without a multi handle every request fails at Send with a clear error instead of the client asserting.
    if (InitialiseCurlOnce()) multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    AbortAll();
    if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> WebClient::Send(WebRequestOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(options)));
    request->Start(multi_);
    if (!request->IsDone()) inFlight_.push_back(request);
    return request;
}

void WebClient::Step() {
    if (inFlight_.empty()) return;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
        // The multi handle is unusable; left in flight, the requests would wait forever.
        FailAll(WebRequestStatus::TransferError, curl_multi_strerror(code));
        return;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // Completing removes the handle, which invalidates the message: read the result first.
        const CURLcode result = message->data.result;
        request->Complete(result);
    }
    std::erase_if(inFlight_, [](const std::shared_ptr<WebRequest>& request) { return request->IsDone(); });
}

void WebClient::AbortAll() { FailAll(WebRequestStatus::Aborted, WebRequest::kAbortedError); }

std::size_t WebClient::InFlightCount() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(inFlight_, [](const std::shared_ptr<WebRequest>& request) { return !request->IsDone(); }));
}

void WebClient::FailAll(WebRequestStatus status, const std::string& error) {
    for (const std::shared_ptr<WebRequest>& request : inFlight_)
        if (!request->IsDone()) request->Finish(status, error);
    inFlight_.clear();
}

}  // namespace eng
