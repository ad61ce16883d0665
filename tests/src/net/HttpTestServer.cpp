/*
 * Binds the port on the calling thread, then listens on a second one, so Url() gives a usable
 * address only after Start(). Handlers and the test share the recorded requests through a mutex.
 */
#include "tests/src/net/HttpTestServer.h"

#include <chrono>
#include <stdexcept>

namespace thimbra::test {

HttpTestServer::~HttpTestServer() {
    server_.stop();
    // The thread is not joinable if Start() was never called or failed to bind, and join() would
    // then throw.
    if (thread_.joinable()) thread_.join();
}

void HttpTestServer::Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("HttpTestServer: cannot bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the server runs would be missed and leave the thread listening for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string HttpTestServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpTestServer::Record(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    received_.push_back({request.path, request.body, request.get_header_value("Content-Type")});
}

std::vector<HttpTestServer::Received> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is held, so a caller can walk it while handlers go on
    // recording.
    return received_;
}

}  // namespace thimbra::test

