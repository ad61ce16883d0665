#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace thimbra::test {

// A real HTTP server on 127.0.0.1 (port of the system's choosing) on its own thread, recording every
// request it was sent. Register routes on Routes() before Start().
class HttpTestServer {
public:
    struct Received {
        std::string path;
        std::string body;
        std::string contentType;
    };

    HttpTestServer() = default;
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    httplib::Server& Routes() { return server_; }
    void Start();
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path = "") const;

    // For handlers: records the request.
    void Record(const httplib::Request& request);
    std::vector<Received> Requests() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

}  // namespace thimbra::test
