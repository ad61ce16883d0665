#pragma once
// The 128-bit content hash (XXH3-128) that the manifest catalogue records for every bundle: two bundle files have
// the same hash exactly when their bytes are the same, which is how an update finds the bundles that changed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class ContentHash {
public:
    // All zero: the hash of "no bundle", which is what a catalogue reports for a name it does not hold.
    constexpr ContentHash() = default;
    constexpr ContentHash(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    static ContentHash OfBytes(std::string_view bytes);
    // Streams the file, so a bundle of any size is hashed in constant memory. Nullopt with an error naming the file.
    [[nodiscard]] static std::optional<ContentHash> OfFile(const std::filesystem::path& path, std::string* error);
    // Accepts exactly 32 hex digits (either case), the form ToHex writes.
    [[nodiscard]] static std::optional<ContentHash> FromHex(std::string_view hex);

    // 32 lower-case hex digits, high half first: the same text as `xxhsum -H2` prints for the file.
    std::string ToHex() const;

    std::uint64_t High() const { return high_; }
    std::uint64_t Low() const { return low_; }
    bool IsZero() const { return high_ == 0 && low_ == 0; }

    friend bool operator==(const ContentHash&, const ContentHash&) = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace eng
