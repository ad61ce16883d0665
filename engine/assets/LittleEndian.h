#pragma once
// Little-endian integer encoding for the bundle container, with a bounds-checked reader for untrusted bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

template <typename T>
void AppendLittleEndian(std::string& out, T value) {
    static_assert(std::is_unsigned_v<T>, "encode sizes and counts as unsigned integers");
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// Reads from a byte range front to back; every read fails (and leaves the cursor unchanged) rather than run past the
// end.
class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

    template <typename T>
    [[nodiscard]] bool Read(T& value) {
        static_assert(std::is_unsigned_v<T>, "decode sizes and counts as unsigned integers");
        if (Remaining() < sizeof(T)) return false;
        T result = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            result |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i));
        }
        position_ += sizeof(T);
        value = result;
        return true;
    }

    [[nodiscard]] bool ReadBytes(std::size_t count, std::string_view& out) {
        if (Remaining() < count) return false;
        out = bytes_.substr(position_, count);
        position_ += count;
        return true;
    }

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace eng
