/*
 * Hands web transfers from the main thread to a worker thread and brings the results back, through
 * two queues under one mutex. Send and Cancel post commands and wake the worker, which applies
 * them, drives curl and reports ended transfers; Step then takes those and completes their
 * requests. Cancel also waits for the worker, so its requests can be finished on the main thread
 * at once. The queues carry plain pointers, so a request must stay owned until the worker has
 * dropped it.
 */
#include "engine/web/WebClient.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

// The longest the client's thread sleeps without a reason to wake; curl's own timers (time limits, connect
// retries) and new commands wake it earlier.
constexpr int kIdleWaitMilliseconds = 1000;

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
    if (multi_) thread_ = std::thread(&WebClient::RunTransfers, this);
}

WebClient::~WebClient() {
    // The order matters: cancelling waits for an answer from the thread, so it has to come before
    // stopping_ ends the loop, and the multi handle may be freed only after the join.
    AbortAll();
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
    }
    if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> WebClient::Send(WebRequestOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(options)));
    if (!request->Prepare(multi_ != nullptr)) return request;
    request->client_ = this;
    // Keeps the request alive while the thread holds its plain pointer, even if the caller drops
    // the returned one.
    inFlight_.push_back(request);
    {
        std::lock_guard lock(mutex_);
        commands_.push_back({CommandKind::Add, request.get()});
        ++commandsPosted_;
    }
    curl_multi_wakeup(multi_);
    return request;
}

void WebClient::Step() {
    if (inFlight_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        collecting_.swap(finished_);
    }
    for (Finished& finished : collecting_) {
        if (finished.failure.empty()) {
            finished.request->Complete(finished.result);
        } else {
            finished.request->Finish(WebRequestStatus::TransferError, std::move(finished.failure));
        }
    }
    collecting_.clear();
    // This also drops requests aborted since the last call, which are done but stay in the list
    // until here.
    std::erase_if(inFlight_, [](const std::shared_ptr<WebRequest>& request) { return request->IsDone(); });
}

void WebClient::AbortAll() { FailAll(WebRequestStatus::Aborted, WebRequest::kAbortedError); }

std::size_t WebClient::InFlightCount() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(inFlight_, [](const std::shared_ptr<WebRequest>& request) { return !request->IsDone(); }));
}

bool WebClient::WaitForFinished(std::chrono::steady_clock::time_point until) {
    if (InFlightCount() == 0) return false;
    std::unique_lock lock(mutex_);
    return finishedReady_.wait_until(lock, until, [this] { return !finished_.empty(); });
}

void WebClient::Cancel(std::span<WebRequest* const> requests) {
    std::unique_lock lock(mutex_);
    for (WebRequest* request : requests) commands_.push_back({CommandKind::Remove, request});
    commandsPosted_ += requests.size();
    // The ticket counts all commands up to these: with 3 posted before and 2 requests to cancel,
    // it is 5, and the wait ends once 5 are applied. An Add still queued is thus applied before
    // its Remove.
    const std::uint64_t ticket = commandsPosted_;
    curl_multi_wakeup(multi_);
    commandsDone_.wait(lock, [&] { return commandsApplied_ >= ticket; });
    // A transfer may have finished before its cancel arrived; its request is done already and must not be
    // completed a second time.
    std::erase_if(finished_, [&](const Finished& finished) { return std::ranges::count(requests, finished.request) > 0; });
}

void WebClient::FailAll(WebRequestStatus status, const std::string& error) {
    std::vector<WebRequest*> cancelled;
    for (const std::shared_ptr<WebRequest>& request : inFlight_)
        if (!request->IsDone()) cancelled.push_back(request.get());
    if (!cancelled.empty()) Cancel(cancelled);
    for (WebRequest* request : cancelled) request->Finish(status, error);
    // This comes last because it may release the final reference to a request used above.
    inFlight_.clear();
}

// ----- the client's thread -----

void WebClient::RunTransfers() {
    std::vector<Command> commands;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            commands.swap(commands_);
        }
        if (!commands.empty()) {
            for (const Command& command : commands) Apply(command);
            {
                std::lock_guard lock(mutex_);
                // Counted after the whole batch is applied, so a waiting Cancel cannot return
                // while curl still holds one of its handles.
                commandsApplied_ += commands.size();
            }
            commands.clear();
            commandsDone_.notify_all();
        }
        if (!transferring_.empty()) {
            int running = 0;
            if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
                // The multi handle is unusable; left on it, the transfers would wait forever.
                GiveUpTransfers(curl_multi_strerror(code));
            } else {
                CollectFinished();
            }
        }
        // Socket activity or curl_multi_wakeup ends the wait early. A wakeup sent before the poll
        // starts makes it return at once, so a command posted since the swap above is not left
        // waiting.
        curl_multi_poll(multi_, nullptr, 0, kIdleWaitMilliseconds, nullptr);
    }
}

void WebClient::Apply(const Command& command) {
    WebRequest* request = command.request;
    if (command.kind == CommandKind::Remove) {
        // Not found means the transfer has already ended or was refused, so its handle is off the
        // multi handle.
        if (const auto found = std::ranges::find(transferring_, request); found != transferring_.end()) {
            curl_multi_remove_handle(multi_, request->easy_);
            transferring_.erase(found);
        }
        return;
    }
    if (const CURLMcode code = curl_multi_add_handle(multi_, request->easy_); code != CURLM_OK) {
        // CURLE_OK is a filler: Step looks at the failure text first and ignores the result when
        // there is one.
        std::vector<Finished> refused{{request, CURLE_OK, curl_multi_strerror(code)}};
        Report(refused);
        return;
    }
    transferring_.push_back(request);
}

void WebClient::CollectFinished() {
    std::vector<Finished> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // Removing the handle invalidates the message: read the result first.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multi_, request->easy_);
        std::erase(transferring_, request);
        finished.push_back({request, result, {}});
    }
    if (!finished.empty()) Report(finished);
}

// Turns one failure of the multi handle into a failed result for each transfer on it, so their
// requests still end in Step. With transferring_ empty, the loop skips curl_multi_perform until
// another Add succeeds.
void WebClient::GiveUpTransfers(const std::string& failure) {
    std::vector<Finished> finished;
    for (WebRequest* request : transferring_) {
        curl_multi_remove_handle(multi_, request->easy_);
        finished.push_back({request, CURLE_OK, failure});
    }
    transferring_.clear();
    Report(finished);
}

void WebClient::Report(std::vector<Finished>& finished) {
    {
        std::lock_guard lock(mutex_);
        finished_.insert(finished_.end(), std::make_move_iterator(finished.begin()),
                         std::make_move_iterator(finished.end()));
    }
    finishedReady_.notify_all();
}

}  // namespace eng
