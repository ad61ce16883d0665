/*
 * Implements a fixed-length byte array read through one moving position. Each read first passes
 * CheckReadable, which tests the mode and the bytes left, and moves the position only after that,
 * so a refused read changes nothing. Some methods first offer the call to a patch slot; when the
 * slot takes it, the built-in body is skipped.
 */
#include "src/net/StreamBuffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchSetMode("StreamBuffer", "SetMode");
const eng::bind::PatchSlot kPatchSetPosition("StreamBuffer", "SetPosition");
const eng::bind::PatchSlot kPatchClearBuffer("StreamBuffer", "ClearBuffer");
const eng::bind::PatchSlot kPatchReadInt32("StreamBuffer", "ReadInt32");

}  // namespace

// A negative size gives an empty buffer instead of wrapping to a huge unsigned length.
StreamBuffer::StreamBuffer(int size, bool canWrite, bool canRead)
    : bytes_(static_cast<std::size_t>(std::max(size, 0))), canWrite_(canWrite), canRead_(canRead) {}

void StreamBuffer::SetMode(bool canWrite, bool canRead) {
    if (kPatchSetMode.Run(this, canWrite, canRead)) return;
    canWrite_ = canWrite;
    canRead_ = canRead;
}

void StreamBuffer::SetPosition(int position) {
    if (kPatchSetPosition.Run(this, position)) return;
    // A position equal to size() is allowed: it is the end, where only a read of zero bytes still
    // passes.
    if (position < 0 || position > size()) {
        throw std::out_of_range("StreamBuffer position " + std::to_string(position) + " is outside 0.." +
                                std::to_string(size()));
    }
    position_ = position;
}

void StreamBuffer::ClearBuffer() {
    if (kPatchClearBuffer.Run(this)) return;
    std::ranges::fill(bytes_, std::uint8_t{0});
}

void StreamBuffer::CheckReadable(std::size_t count) const {
    if (!canRead_) throw std::logic_error("StreamBuffer is not readable: take it with canRead set");
    // The subtraction cannot wrap, because position_ stays within 0..size(). With 10 bytes and
    // position 8, 2 remain, so a 4-byte read is refused.
    if (count > bytes_.size() - static_cast<std::size_t>(position_)) {
        throw std::out_of_range("StreamBuffer read of " + std::to_string(count) + " bytes at " +
                                std::to_string(position_) + " passes its end (" + std::to_string(size()) + ")");
    }
}

std::int32_t StreamBuffer::ReadInt32() {
    if (auto patched = kPatchReadInt32.Run<std::int32_t>(this)) return *patched;
    CheckReadable(4);
    const std::uint8_t* at = bytes_.data() + position_;
    // Built byte by byte, so the host's byte order and alignment do not matter: 01 02 00 00 gives
    // 1 + 2 * 256 = 513.
    const std::uint32_t value = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                                std::uint32_t{at[3]} << 24;
    position_ += 4;
    return static_cast<std::int32_t>(value);
}

void StreamBuffer::ReadBytes(std::span<std::uint8_t> into) {
    CheckReadable(into.size());
    std::copy_n(bytes_.begin() + position_, into.size(), into.begin());
    position_ += static_cast<int>(into.size());
}

}  // namespace thimbra
