#pragma once
// The TCP client's frame cutting, fed the way the receive thread feeds it, without a socket.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "src/net/BraskTcpNetwork.h"
#include "src/net/StreamBuffer.h"

namespace thimbra::fuzz {

// Input: one byte for the receive buffer's size (16 to 271 bytes), one that seeds the sizes of the reads the
// stream arrives in, then the stream. True when the stream was whole frames, all delivered. Aborts (a finding)
// when the delivered payloads, framed again, and the bytes still kept are not exactly what was received.
inline bool RunTcpFrames(std::string_view input) {
    if (input.size() < 2) return false;
    const int bufferSize = 16 + static_cast<std::uint8_t>(input[0]);
    std::uint32_t readSeed = static_cast<std::uint8_t>(input[1]);
    const std::string_view stream = input.substr(2);

    BraskTcpNetwork network(1024, bufferSize);
    StreamBuffer buffer(bufferSize, false, true);
    std::string delivered;
    network.ReceivePkgHandle = [&delivered](std::span<const std::uint8_t> package) {
        const auto length = static_cast<std::uint32_t>(package.size());
        for (int shift = 0; shift < 32; shift += 8) delivered += static_cast<char>(length >> shift);
        delivered.append(reinterpret_cast<const char*>(package.data()), package.size());
    };

    int filled = 0;
    std::size_t received = 0;
    bool refused = false;
    while (received < stream.size() && !refused) {
        readSeed = readSeed * 1103515245u + 12345u;
        const std::size_t room = static_cast<std::size_t>(bufferSize - filled);
        const std::size_t read = std::min({stream.size() - received, room, std::size_t(1 + (readSeed >> 16) % 64)});
        std::memcpy(buffer.GetBuffer().data() + filled, stream.data() + received, read);
        filled += static_cast<int>(read);
        received += read;
        // The receive thread gives up on a failure, and on a frame that can never fit the buffer.
        refused = network.DoReceive(buffer, filled).has_value() || filled == bufferSize;
        network.UpdateNetwork();
    }
    if (refused) {
        eng::fuzz::Require(stream.substr(0, received).starts_with(delivered));
        return false;
    }
    const auto* kept = reinterpret_cast<const char*>(buffer.GetBuffer().data());
    eng::fuzz::Require(delivered + std::string(kept, static_cast<std::size_t>(filled)) == stream);
    return filled == 0;
}

}  // namespace thimbra::fuzz
