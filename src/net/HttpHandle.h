#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "src/net/HttpParam.h"

namespace eng {
class WebRequest;
}

namespace thimbra {

class HttpSender;

// One form post of the request queue: its number, its fields, and the callback that receives the result
// once. Created and run by HttpSender; the caller keeps the handle to read its number or to abort it.
// Main thread only.
class HttpHandle : public std::enable_shared_from_this<HttpHandle> {
public:
    // status 0: success, content is the response body; 1: network error, time-out or HTTP error status,
    // content ""; -1: never sent (no game server address).
    using Callback = std::function<void(int status, const std::string& content)>;

    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;
    static constexpr int kNotSent = -1;

    HttpHandle(int id, std::string method, std::string url, std::optional<HttpParam> param, int timeout,
               Callback callback);

    int ID() const { return _id; }
    const std::string& Url() const { return _url; }
    // The raw request body: "key=value" pairs in insertion order joined by "&", nothing percent-encoded.
    std::string Body() const;

    // The request routine: sends, waits until the request has finished, then completes. HttpSender starts it.
    eng::Routine Run();
    // Forgets the callback and stops the request; the routine still ends and the handle leaves the list.
    void Abort();

private:
    friend class HttpSender;

    static eng::Routine RunRequest(std::shared_ptr<HttpHandle> self);
    void Send();
    void OnComplete(int status, const std::string& content);

    int _id;
    std::string _method;
    std::string _url;
    std::optional<HttpParam> _param;
    int _timeout;
    Callback _callback;
    std::shared_ptr<eng::WebRequest> _request;
    bool _aborted = false;
    eng::Ref<HttpSender> _sender;
};

}  // namespace thimbra
