#include "src/net/HttpHandle.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/web/WebSystem.h"
#include "src/net/HttpSender.h"

namespace thimbra {

HttpHandle::HttpHandle(int id, std::string method, std::string url, std::optional<HttpParam> param, int timeout,
                       Callback callback)
    : _id(id),
      _method(std::move(method)),
      _url(std::move(url)),
      _param(std::move(param)),
      _timeout(timeout),
      _callback(std::move(callback)) {}

std::string HttpHandle::Body() const {
    if (!_param || _param->Empty()) return {};
    std::string body;
    for (const HttpParam::Field& field : _param->Fields()) body += FormatText("{0}={1}&", field.key, field.value);
    body.pop_back();
    return body;
}

eng::Routine HttpHandle::Run() { return RunRequest(shared_from_this()); }

// The routine holds the handle, so a caller that drops it does not end the request under the routine.
eng::Routine HttpHandle::RunRequest(std::shared_ptr<HttpHandle> self) {
    if (!self->_aborted) {
        self->Send();
        co_await self->_request;
    }
    const bool succeeded = self->_request && self->_request->Succeeded();
    self->OnComplete(succeeded ? kSuccess : kFailure, succeeded ? std::string(self->_request->Text()) : std::string());
}

void HttpHandle::Send() {
    eng::WebRequestOptions options;
    options.method = _method == "POST" ? eng::WebMethod::Post : eng::WebMethod::Get;
    options.url = _url;
    options.body = Body();
    options.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    options.timeoutSeconds = _timeout;
    options.sendOnce = true;  // there is no retry: the caller decides
    _request = eng::WebSystem::Of(eng::Engine::Get()).Client().Send(std::move(options));
}

void HttpHandle::Abort() {
    _callback = nullptr;
    _aborted = true;
    if (_request) _request->Abort();
}

void HttpHandle::OnComplete(int status, const std::string& content) {
    _request.reset();
    // The callback may drop the last outside reference or post again; the list still holds this handle.
    if (_callback) _callback(status, content);
    if (HttpSender* sender = _sender.Get()) sender->Remove(*this);
}

}  // namespace thimbra
