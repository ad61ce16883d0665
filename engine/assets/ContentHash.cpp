/*
 * Computes XXH3-128 hashes of memory or of a file and converts them to and from hex text. The file
 * path feeds a streaming state piece by piece, so it yields the same hash as the one-shot call on
 * the same bytes. The two text directions mirror each other: high half first, each half as sixteen
 * digits, most significant digit first.
 */
#include "engine/assets/ContentHash.h"

#include "engine/assert/Assert.h"
#include "engine/core/FileIo.h"

#include <xxhash.h>

#include <memory>

namespace eng {
namespace {

constexpr std::size_t kHexDigits = 32;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each digit shifts the value left by four bits, so "2f" gives 2, then 2 * 16 + 15 = 47. More than
// sixteen digits would push the first ones out, which the length check in FromHex rules out.
std::optional<std::uint64_t> ParseHex64(std::string_view sixteenDigits) {
    std::uint64_t value = 0;
    for (char c : sixteenDigits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

void AppendHex64(std::string& out, std::uint64_t value) {
    constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

struct StateDeleter {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

ContentHash ContentHash::OfBytes(std::string_view bytes) {
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    return {hash.high64, hash.low64};
}

std::optional<ContentHash> ContentHash::OfFile(const std::filesystem::path& path, std::string* error) {
    const std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
    ENG_ASSERT(state != nullptr, "out of memory creating a hash state");
    // A newly created state has to be reset before the first update.
    XXH3_128bits_reset(state.get());
    const auto update = [&](std::string_view piece) { XXH3_128bits_update(state.get(), piece.data(), piece.size()); };
    if (!ReadFileInPieces(path, update, error)) return std::nullopt;
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    return ContentHash(hash.high64, hash.low64);
}

std::optional<ContentHash> ContentHash::FromHex(std::string_view hex) {
    if (hex.size() != kHexDigits) return std::nullopt;
    const auto high = ParseHex64(hex.substr(0, kHexDigits / 2));
    const auto low = ParseHex64(hex.substr(kHexDigits / 2));
    if (!high || !low) return std::nullopt;
    return ContentHash(*high, *low);
}

std::string ContentHash::ToHex() const {
    std::string hex;
    hex.reserve(kHexDigits);
    AppendHex64(hex, high_);
    AppendHex64(hex, low_);
    return hex;
}

}  // namespace eng
