/*
 * Wraps a TCP socket so that one thread can close it while others connect, receive or send.
 * Connect switches to non-blocking mode and polls the socket together with an eventfd, which Close
 * writes to in order to end the wait; afterwards the socket blocks again, and Receive asks for
 * non-blocking reads call by call. Close marks the socket closed and shuts it down, while the
 * destructor releases both descriptors.
 */
#include "src/net/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace thimbra {

namespace {

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// F_SETFL replaces the whole set of status flags, so the current ones are read first and only
// O_NONBLOCK changes.
bool SetBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

}  // namespace

TcpSocket::TcpSocket(AddressFamily family) : family_(family) {
    fd_ = socket(family == AddressFamily::IPv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0 || wakeFd_ < 0) {
        // closed_ makes later operations end early, while the system's reason stays in
        // creationFailure_. If one descriptor was opened, the destructor still releases it.
        creationFailure_ = SocketFailure{false, std::strerror(errno)};
        closed_ = true;
    }
}

TcpSocket::~TcpSocket() {
    if (fd_ >= 0) ::close(fd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// A call interrupted by Close fails with some errno of its own; testing closed_ first reports the
// close as the cause.
SocketFailure TcpSocket::Failure(int error) const {
    if (closed_.load()) return {true, kClosedMessage};
    return {false, std::strerror(error)};
}

std::optional<SocketFailure> TcpSocket::Connect(const std::string& host, int port) {
    if (closed_.load()) return SocketFailure{true, kClosedMessage};
    addrinfo hints{};
    hints.ai_family = family_ == AddressFamily::IPv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        return SocketFailure{false, gai_strerror(error)};
    }
    const std::unique_ptr<addrinfo, AddressListDeleter> addresses(found);
    if (!SetBlocking(fd_, false)) return Failure(errno);
    // EINPROGRESS is the normal answer of a non-blocking connect; the outcome is collected after
    // the wait.
    if (::connect(fd_, addresses->ai_addr, addresses->ai_addrlen) != 0 && errno != EINPROGRESS) return Failure(errno);
    // The socket turns writable when the attempt ends, whether it succeeded or failed, and wakeFd_
    // turns readable on Close. The wait has no timeout of its own.
    pollfd waits[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
    while (poll(waits, 2, -1) < 0) {
        if (errno != EINTR) return Failure(errno);
    }
    if (closed_.load()) return SocketFailure{true, kClosedMessage};
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the outcome of the attempt: 0 for success, otherwise an errno value.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Failure(errno);
    if (error != 0) return Failure(error);
    if (!SetBlocking(fd_, true)) return Failure(errno);
    // Game messages are small and latency matters more than packing them.
    const int noDelay = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    connected_ = true;
    return std::nullopt;
}

TcpSocket::ReceiveResult TcpSocket::Receive(std::span<std::uint8_t> into, std::chrono::milliseconds wait) {
    ReceiveResult result;
    if (closed_.load()) {
        result.failure = SocketFailure{true, kClosedMessage};
        return result;
    }
    // A busy stream has data waiting: read it at once, and wait only when there is none.
    ssize_t read = ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
    if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        pollfd ready{fd_, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(wait.count()));
        // A signal counts as nothing arrived, so the call can return before the full wait has
        // passed.
        if (polled == 0 || (polled < 0 && errno == EINTR)) {
            result.waitedOut = true;
            return result;
        }
        read = polled < 0 ? -1 : ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            result.waitedOut = true;
            return result;
        }
    }
    if (read > 0) {
        result.bytes = static_cast<std::size_t>(read);
        return result;
    }
    connected_ = false;
    // recv gives 0 when the peer ends the stream, but also after the shutdown in Close, so closed_
    // decides which one is reported.
    if (read == 0 && !closed_.load()) {
        result.peerClosed = true;
    } else {
        result.failure = Failure(errno);
    }
    return result;
}

std::optional<SocketFailure> TcpSocket::SendAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (closed_.load()) return SocketFailure{true, kClosedMessage};
        // MSG_NOSIGNAL makes a broken connection return an error instead of raising SIGPIPE, which
        // by default ends the process.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            connected_ = false;
            return Failure(errno);
        }
        // send may take only part of the data: after 600 of 1000 bytes, the loop goes on with the
        // other 400.
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return std::nullopt;
}

void TcpSocket::Close() {
    // The exchange lets one caller through, and closed_ is set before the shutdown, so threads it
    // wakes already see the socket as closed.
    if (closed_.exchange(true)) return;
    connected_ = false;
    ::shutdown(fd_, SHUT_RDWR);
    // An eventfd takes an 8-byte value. Nothing reads it back, so it stays readable and also ends
    // a poll that starts later.
    const std::uint64_t wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &wake, sizeof wake);
}

}  // namespace thimbra
