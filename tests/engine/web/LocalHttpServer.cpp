#include "tests/engine/web/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace eng::test {

LocalHttpServer::~LocalHttpServer() {
    OpenGate();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void LocalHttpServer::Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0) << "cannot bind a test server on 127.0.0.1";
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the accept loop runs is lost and the join would hang: wait for the loop.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::OpenGate() {
    {
        std::lock_guard lock(gateMutex_);
        gateOpen_ = true;
    }
    gateOpened_.notify_all();
}

bool LocalHttpServer::WaitAtGate(std::chrono::milliseconds limit) {
    std::unique_lock lock(gateMutex_);
    return gateOpened_.wait_for(lock, limit, [this] { return gateOpen_; });
}

}  // namespace eng::test
