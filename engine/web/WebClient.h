#pragma once

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestOptions.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// The engine's web requests. Every transfer runs on one curl multi handle that the client's own thread
// drives, waiting on the sockets, so a transfer moves on as soon as its data arrives, whatever the frames do.
// What a transfer brings reaches its request only in Step(), on the main thread, in the order the transfers
// finished: a request changes state only in Step() and Abort(). One client per engine; its operations are
// for the main thread.
class WebClient {
public:
    WebClient();
    // Aborts whatever is still in flight and stops the client's thread; the caller's WebRequest objects stay
    // readable.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Never null: a request that cannot be started (unsafe URL or header, unwritable saveToFile folder) is
    // returned already done with the reason in Error(). The transfer begins at once on the client's thread;
    // the request is done at the first Step() after it has finished.
    std::shared_ptr<WebRequest> Send(WebRequestOptions options);
    // Completes the requests whose transfers have finished, in the order they finished. Never waits.
    void Step();
    void AbortAll();
    std::size_t InFlightCount() const;
    // Waits until a finished transfer is ready for Step() or the time comes; returns at once when nothing is
    // in flight. True when one is ready.
    bool WaitForFinished(std::chrono::steady_clock::time_point until);

private:
    friend class WebRequest;

    // A transfer that ended on the client's thread, for Step() to complete: with curl's result, or with the
    // reason the multi handle gave up on it.
    struct Finished {
        WebRequest* request;
        CURLcode result;
        std::string failure;
    };
    enum class CommandKind { Add, Remove };
    struct Command {
        CommandKind kind;
        WebRequest* request;
    };

    // Once this returns, the client's thread has let go of the requests' transfers for good.
    void Cancel(std::span<WebRequest* const> requests);
    void FailAll(WebRequestStatus status, const std::string& error);

    // ----- the client's thread -----
    void RunTransfers();
    void Apply(const Command& command);
    void CollectFinished();
    void GiveUpTransfers(const std::string& failure);
    void Report(std::vector<Finished>& finished);

    CURLM* multi_ = nullptr;
    // Main thread: the requests sent and not yet seen done by Step().
    std::vector<std::shared_ptr<WebRequest>> inFlight_;
    std::vector<Finished> collecting_;

    // Between the main thread and the client's thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable commandsDone_;
    std::condition_variable finishedReady_;
    std::vector<Command> commands_;
    std::uint64_t commandsPosted_ = 0;
    std::uint64_t commandsApplied_ = 0;
    std::vector<Finished> finished_;
    bool stopping_ = false;

    // The client's thread only: the transfers on the multi handle.
    std::vector<WebRequest*> transferring_;
    std::thread thread_;
};

}  // namespace eng
