#pragma once
// Writes bundle files field by field as engine/assets/README.md describes them, with every field open to change,
// so tests can check the writer against the documented layout and hand the reader any kind of damage.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng::test {

struct RawEntry {
    std::string name;
    std::string type;
    std::uint64_t offset = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
};

struct RawBundle {
    std::string magic = "THBN";
    std::uint16_t version = 1;
    std::uint16_t flags = 0;
    std::optional<std::uint32_t> entryCount;  // default: entries.size()
    std::optional<std::uint32_t> tocSize;     // default: the encoded size of the entries
    std::vector<RawEntry> entries;
    std::string data;  // everything after the table of contents

    std::string Encode() const;
    std::uint32_t EncodedTocSize() const;
};

struct RawAsset {
    std::string name;
    std::string type;
    std::string contents;
};

// A well-formed bundle of these assets, data LZ4-compressed and laid out in order.
RawBundle MakeRawBundle(const std::vector<RawAsset>& assets);

}  // namespace eng::test
