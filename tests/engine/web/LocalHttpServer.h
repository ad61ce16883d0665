#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace eng::test {

// A real HTTP server on 127.0.0.1 with a port of the system's choosing, answering on its own thread.
// Register routes on Routes() before Start(). Handlers that must hold a response back wait at the gate,
// which the test opens when it is ready (and the destructor opens, so a stop never waits on a handler).
class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return server_; }
    // Binds and returns once the server answers.
    void Start();
    std::string Url(std::string_view path) const;

    void OpenGate();
    // For handlers: true once the gate is open, false if it stayed shut for the whole limit.
    bool WaitAtGate(std::chrono::milliseconds limit);

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex gateMutex_;
    std::condition_variable gateOpened_;
    bool gateOpen_ = false;
};

}  // namespace eng::test
