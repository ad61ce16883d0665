#pragma once

#include "engine/core/AtomicFileWriter.h"
#include "engine/web/WebRequestOptions.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class WebRequestStatus {
    InFlight,
    Succeeded,
    // The server answered with a status outside 2xx; Error() is its status line, the body is kept.
    HttpError,
    // The transfer did not complete: bad URL, network failure, unreadable file, local write error, a response
    // over the size limit. Error() says which.
    TransferError,
    TimedOut,
    Aborted,
};

class WebClient;

// One request made by WebClient::Send. Main thread only, like its client. A request stays readable after
// it is done and after its client is gone (a client that goes away aborts what is still in flight).
// Routines await it by polling IsDone(). While the transfer runs on the client's thread, only its progress
// can be seen; the response (status, headers, body) is there once the request is done.
class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return options_.url; }
    WebRequestStatus Status() const { return status_; }
    bool IsDone() const { return status_ != WebRequestStatus::InFlight; }
    bool Succeeded() const { return status_ == WebRequestStatus::Succeeded; }
    // Empty unless the request failed.
    const std::string& Error() const { return error_; }
    // The HTTP status of the (last) response; 0 before the request is done and for file:// URLs.
    long ResponseCode() const { return IsDone() ? responseCode_ : 0; }
    // The body as received; empty before the request is done and when it went into the saveToFile file.
    const std::string& Bytes() const { return IsDone() ? body_ : kNoBytes; }
    // The body as UTF-8 text, without a leading byte-order mark.
    std::string_view Text() const;
    // First response header of that name, compared without regard to case.
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    // 0..1: 0 until the size is known, from Content-Length while receiving, 1 once done.
    float DownloadProgress() const;
    std::uint64_t DownloadedBytes() const { return downloadedBytes_.load(std::memory_order_acquire); }
    // Stops the transfer now; the request is done with "Request aborted". Nothing happens once done.
    void Abort();

private:
    friend class WebClient;

    static constexpr const char* kAbortedError = "Request aborted";
    static inline const std::string kNoBytes;
    static constexpr std::size_t kMaxHeaderBytes = 1024 * 1024;
    static constexpr long kMaxRedirects = 10;

    explicit WebRequest(WebRequestOptions options);

    // Sets the transfer up for the client's thread; a request that cannot be started is done at once (false).
    bool Prepare(bool clientReady);
    // Called by the client with curl's result once the transfer has ended and left the client's thread.
    void Complete(CURLcode result);
    void Finish(WebRequestStatus status, std::string error);

    bool Configure();
    bool BuildHeaderList();
    void ReleaseTransfer();

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    bool TakeBody(const char* data, std::size_t size);
    bool TakeHeaderLine(std::string_view line);
    void StartResponse(std::string_view statusLine);
    bool Reject(std::string reason);
    bool HasHttpErrorStatus() const;
    bool HasKnownSize() const;
    std::string CurlMessage(CURLcode result) const;

    const WebRequestOptions options_;
    // Main thread: the client that runs the transfer, until the request is done.
    WebClient* client_ = nullptr;
    WebRequestStatus status_ = WebRequestStatus::InFlight;
    std::string error_;

    // The transfer: set up on the main thread, then written by curl and the callbacks on the client's thread
    // until the client hands the finished transfer back (or cancels it); read on the main thread after that.
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    // Why a callback stopped the transfer; takes the place of curl's generic write-error text.
    std::string rejection_;
    long responseCode_ = 0;
    std::string statusLine_;
    std::vector<WebHeader> headers_;
    std::size_t headerBytes_ = 0;
    std::string body_;
    AtomicFileWriter file_;
    // Read by the main thread while the transfer runs.
    std::atomic<std::uint64_t> downloadedBytes_{0};
    std::atomic<std::int64_t> expectedBytes_{-1};
};

}  // namespace eng
