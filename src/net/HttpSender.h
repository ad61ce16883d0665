#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/net/HttpHandle.h"

namespace thimbra {

// The queue of form posts to the game server: numbers the requests, keeps the running ones, and reports
// each result once to its callback, all inside the frame loop on the main thread. One instance, on an
// object "HttpSender" that survives scene changes.
class HttpSender : public eng::Component {
public:
    static constexpr int DefaultTimeout = 10;

    // The instance; the first use creates it. Main thread only.
    static HttpSender& instance();

    // `param` may be absent (an empty body, still sent as a form).
    std::shared_ptr<HttpHandle> Post(std::string url, std::optional<HttpParam> param, HttpHandle::Callback callback);
    std::shared_ptr<HttpHandle> PostTimeout(std::string url, std::optional<HttpParam> param, int timeout,
                                            HttpHandle::Callback callback);
    void Remove(const HttpHandle& handle);

    // The requests that have not completed yet, oldest first.
    const std::vector<std::shared_ptr<HttpHandle>>& Handles() const { return _handles; }

    void OnCreate() override;

private:
    int _maxID = 0;
    std::vector<std::shared_ptr<HttpHandle>> _handles;
};

}  // namespace thimbra
