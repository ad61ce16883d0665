#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "src/net/IPv6SupportMiddleware.h"

namespace thimbra {

// Why a socket operation failed. A closed-socket failure is an operation on a socket that was already
// closed, or the peer closing the connection; everything else is any other failure.
struct SocketFailure {
    bool closedSocket = false;
    std::string message;
};

// A TCP stream socket shared by the connection's threads. Close() shuts the connection down at once, which
// wakes every thread blocked on it; the descriptor itself is released only when the last holder lets go,
// so no thread can ever act on a descriptor number that the system has reused.
class TcpSocket {
public:
    static constexpr const char* kClosedMessage = "Cannot access a closed socket.";

    explicit TcpSocket(AddressFamily family);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Why the socket could not be created, if it could not.
    const std::optional<SocketFailure>& CreationFailure() const { return creationFailure_; }

    // Resolves the host in the socket's family and connects; blocks until connected, refused or closed.
    [[nodiscard]] std::optional<SocketFailure> Connect(const std::string& host, int port);

    struct ReceiveResult {
        std::size_t bytes = 0;
        bool peerClosed = false;
        bool waitedOut = false;  // nothing arrived within the wait
        std::optional<SocketFailure> failure;
    };
    // Waits at most `wait` for data, then reads what is there into `into`.
    [[nodiscard]] ReceiveResult Receive(std::span<std::uint8_t> into, std::chrono::milliseconds wait);
    // Sends every byte, blocking as needed.
    [[nodiscard]] std::optional<SocketFailure> SendAll(std::span<const std::uint8_t> bytes);

    // Shuts the connection down and wakes a connect in progress. Safe from any thread, any number of times.
    void Close();
    bool IsClosed() const { return closed_.load(); }
    // True from a completed connect until the connection fails or is closed.
    bool Connected() const { return connected_.load(); }

private:
    SocketFailure Failure(int error) const;

    AddressFamily family_;
    int fd_ = -1;
    int wakeFd_ = -1;
    std::optional<SocketFailure> creationFailure_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> connected_{false};
};

}  // namespace thimbra
