#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace thimbra::test {

// The server end of a TCP connection on 127.0.0.1: listens on a port of the system's choosing, accepts one
// client, and sends, reads or closes when the test says so. Blocking calls give up after a generous guard,
// so a broken build fails instead of hanging.
class TcpTestPeer {
public:
    // On 127.0.0.1, or on ::1 when asked for IPv6 (which throws when the host has no IPv6 loopback).
    explicit TcpTestPeer(bool ipv6 = false);
    ~TcpTestPeer();
    TcpTestPeer(const TcpTestPeer&) = delete;
    TcpTestPeer& operator=(const TcpTestPeer&) = delete;

    int Port() const { return port_; }
    // Waits for the client; false if none came.
    bool Accept();
    void Send(const std::vector<std::uint8_t>& bytes);
    // Reads exactly `count` bytes (fewer if the client closed or the guard ran out).
    std::vector<std::uint8_t> Read(std::size_t count);
    // Closes the accepted connection.
    void CloseClient();
    // Closes the listening socket, so that connecting to the port is refused.
    void StopListening();

    // A frame of the game's TCP framing: 32-bit little-endian payload length, then the payload.
    static std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& payload);
    static std::vector<std::uint8_t> Frame(const std::string& payload);
    static std::vector<std::uint8_t> LengthField(std::int32_t length);

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

}  // namespace thimbra::test
