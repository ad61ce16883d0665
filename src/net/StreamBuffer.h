#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace thimbra {

// A fixed-size byte array with a read/write position, taken from and returned to StreamBufferPool.
// Reading past the end or in the wrong mode is refused with std::out_of_range / std::logic_error.
class StreamBuffer {
public:
    StreamBuffer(int size, bool canWrite, bool canRead);

    int size() const { return static_cast<int>(bytes_.size()); }
    std::span<std::uint8_t> GetBuffer() { return bytes_; }
    std::span<const std::uint8_t> GetBuffer() const { return bytes_; }

    bool CanWrite() const { return canWrite_; }
    bool CanRead() const { return canRead_; }
    void SetMode(bool canWrite, bool canRead);

    int Position() const { return position_; }
    void SetPosition(int position);
    void ResetStream() { position_ = 0; }
    // Zeroes every byte.
    void ClearBuffer();

    // A signed 32-bit little-endian integer at the position; the position moves past it.
    std::int32_t ReadInt32();
    // Fills `into` from the position; the position moves past what was read.
    void ReadBytes(std::span<std::uint8_t> into);

private:
    void CheckReadable(std::size_t count) const;

    std::vector<std::uint8_t> bytes_;
    int position_ = 0;
    bool canWrite_;
    bool canRead_;
};

}  // namespace thimbra
