/*
 * Gives a test a scripted TCP server on the loopback interface. The constructor binds and listens,
 * Accept takes a connection from the queue, and Send and Read then work on that connection, so
 * Accept must have succeeded before either is used. Listening and accepted sockets are separate
 * descriptors, with -1 meaning none, so a test can drop the client and keep the port open, or the
 * reverse.
 */
#include "tests/src/net/TcpTestPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace thimbra::test {

namespace {

constexpr int kGuardMilliseconds = 30000;

// Both a timeout (0) and a poll error (-1) give false. A hang-up also makes poll return 1, so a
// closed connection counts as readable and the following recv reports the end.
bool WaitReadable(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, kGuardMilliseconds) > 0;
}

}  // namespace

TcpTestPeer::TcpTestPeer(bool ipv6) {
    // Zeroing leaves the port at 0, which asks bind for a free one; getsockname then writes the
    // chosen port back into this storage.
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (ipv6) {
        auto& address = reinterpret_cast<sockaddr_in6&>(storage);
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        length = sizeof address;
    } else {
        auto& address = reinterpret_cast<sockaddr_in&>(storage);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof address;
    }
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    listener_ = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || bind(listener_, address, length) != 0 || listen(listener_, 4) != 0 ||
        getsockname(listener_, address, &length) != 0) {
        throw std::runtime_error(std::string("TcpTestPeer: cannot listen on ") + (ipv6 ? "::1" : "127.0.0.1"));
    }
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                       : reinterpret_cast<sockaddr_in&>(storage).sin_port);
}

TcpTestPeer::~TcpTestPeer() {
    CloseClient();
    StopListening();
}

bool TcpTestPeer::Accept() {
    if (!WaitReadable(listener_)) return false;
    client_ = accept(listener_, nullptr, nullptr);
    return client_ >= 0;
}

void TcpTestPeer::Send(const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take just part of the buffer, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t count = send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) throw std::runtime_error("TcpTestPeer: send failed");
        sent += static_cast<std::size_t>(count);
    }
}

std::vector<std::uint8_t> TcpTestPeer::Read(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t read = 0;
    // The guard starts afresh for each wait, so it limits the silence between chunks, not the
    // whole read.
    while (read < count && WaitReadable(client_)) {
        const ssize_t got = recv(client_, bytes.data() + read, count - read, 0);
        if (got <= 0) break;
        read += static_cast<std::size_t>(got);
    }
    bytes.resize(read);
    return bytes;
}

void TcpTestPeer::CloseClient() {
    if (client_ >= 0) close(client_);
    // Forgetting the descriptor makes a repeated call harmless, which the destructor relies on
    // after a test has closed the client itself.
    client_ = -1;
}

void TcpTestPeer::StopListening() {
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
}

std::vector<std::uint8_t> TcpTestPeer::LengthField(std::int32_t length) {
    // The unsigned copy makes the shifts well defined for negative lengths too: 258 becomes 02 01
    // 00 00, and -1 becomes FF FF FF FF.
    const auto value = static_cast<std::uint32_t>(length);
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::vector<std::uint8_t> TcpTestPeer::Frame(const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> frame = LengthField(static_cast<std::int32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::vector<std::uint8_t> TcpTestPeer::Frame(const std::string& payload) {
    return Frame(std::vector<std::uint8_t>(payload.begin(), payload.end()));
}

}  // namespace thimbra::test
