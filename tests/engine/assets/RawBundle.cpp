/*
 * Encodes a bundle file by hand: a 16-byte header, the table of contents, then the data.
 * MakeRawBundle compresses the assets and fills in consistent sizes and offsets; Encode then
 * writes the fields as they stand, without checking them, so a test can alter them in between.
 */
#include "tests/engine/assets/RawBundle.h"

#include <lz4.h>

namespace eng::test {
namespace {

// Writes the lowest byte first on any host. The type of the argument sets the field width, so
// callers cast: 0x0102 as uint16_t gives 02 01.
template <typename T>
void Put(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Lz4Block(const std::string& contents) {
    // LZ4 would emit a token byte even for empty input; an empty asset must take no space.
    if (contents.empty()) return {};
    std::string block(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(contents.size()))), '\0');
    const int size = LZ4_compress_default(contents.data(), block.data(), static_cast<int>(contents.size()),
                                          static_cast<int>(block.size()));
    block.resize(static_cast<std::size_t>(size));
    return block;
}

}  // namespace

std::uint32_t RawBundle::EncodedTocSize() const {
    std::size_t size = 0;
    // Must match what Encode writes per entry: "lua/main.lua" with type "text" takes 19 + 12 + 4 =
    // 35 bytes.
    for (const RawEntry& entry : entries) size += 2 + entry.name.size() + 1 + entry.type.size() + 8 + 4 + 4;
    return static_cast<std::uint32_t>(size);
}

std::string RawBundle::Encode() const {
    std::string out = magic;
    Put(out, version);
    Put(out, flags);
    Put(out, entryCount.value_or(static_cast<std::uint32_t>(entries.size())));
    Put(out, tocSize.value_or(EncodedTocSize()));
    for (const RawEntry& entry : entries) {
        Put(out, static_cast<std::uint16_t>(entry.name.size()));
        out += entry.name;
        Put(out, static_cast<std::uint8_t>(entry.type.size()));
        out += entry.type;
        Put(out, entry.offset);
        Put(out, entry.compressedSize);
        Put(out, entry.uncompressedSize);
    }
    return out + data;
}

RawBundle MakeRawBundle(const std::vector<RawAsset>& assets) {
    RawBundle bundle;
    for (const RawAsset& asset : assets) bundle.entries.push_back({asset.name, asset.type, 0, 0, 0});
    // Offsets count from the start of the file, past the header of 4 + 2 + 2 + 4 + 4 bytes. Names
    // and types must already be in place, as they determine the table's size.
    std::uint64_t offset = 16 + bundle.EncodedTocSize();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const std::string block = Lz4Block(assets[i].contents);
        RawEntry& entry = bundle.entries[i];
        entry.offset = offset;
        entry.compressedSize = static_cast<std::uint32_t>(block.size());
        entry.uncompressedSize = static_cast<std::uint32_t>(assets[i].contents.size());
        bundle.data += block;
        // An empty asset adds nothing, so the next one gets the same offset.
        offset += block.size();
    }
    return bundle;
}

}  // namespace eng::test
