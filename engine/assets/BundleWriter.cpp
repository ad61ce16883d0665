/*
 * Collects compressed entries in memory and lays them out as a bundle file. AddEntry validates and
 * compresses each asset and keeps tocSize_ as a running total; Serialize relies on that total to
 * know where the data starts before it has written the table. The name, tag, size and duplicate
 * rules mirror those of BundleReader, so the two must change together. Entries keep the order in
 * which they were added.
 */
#include "engine/assets/BundleWriter.h"

#include "engine/assert/Assert.h"
#include "engine/assets/AssetNaming.h"
#include "engine/assets/BundleFormat.h"
#include "engine/core/ErrorText.h"
#include "engine/core/FileIo.h"
#include "engine/assets/LittleEndian.h"

#include <lz4.h>

#include <limits>

namespace eng {
namespace {

// The minimum already counts one byte each for name and type, hence the -2: "a" and "text" give 21
// - 2 + 1 + 4 = 24. Must match what Serialize writes per entry.
std::size_t TocEntrySize(std::string_view name, std::string_view type) {
    return bundle_format::kMinTocEntrySize - 2 + name.size() + type.size();
}

// Empty entries store no data at all, so a reader never hands LZ4 a zero-sized block.
std::string Compress(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Fits an int because EntryProblem caps the size at 512 MiB before AddEntry compresses.
    const int inputSize = static_cast<int>(bytes.size());
    std::string compressed(static_cast<std::size_t>(LZ4_compressBound(inputSize)), '\0');
    const int written =
        LZ4_compress_default(bytes.data(), compressed.data(), inputSize, static_cast<int>(compressed.size()));
    ENG_ASSERT(written > 0, "LZ4_compress_default failed with a buffer of LZ4_compressBound bytes");
    compressed.resize(static_cast<std::size_t>(written));
    return compressed;
}

std::string EntryProblem(std::string_view name, std::string_view type, std::string_view bytes) {
    if (const std::string_view problem = AssetNameProblem(name); !problem.empty()) {
        return "asset name " + Quoted(name) + " " + std::string(problem);
    }
    if (name.size() > bundle_format::kMaxNameLength) {
        return "asset name " + Quoted(name) + " is longer than 65535 bytes";
    }
    if (const std::string_view problem = TypeTagProblem(type); !problem.empty()) {
        return "type tag " + Quoted(type) + " of " + Quoted(name) + " " + std::string(problem);
    }
    if (bytes.size() > bundle_format::kMaxEntryUncompressedSize) {
        return "asset " + Quoted(name) + " has " + std::to_string(bytes.size()) + " bytes, more than the limit of " +
               std::to_string(bundle_format::kMaxEntryUncompressedSize);
    }
    return {};
}

}  // namespace

bool BundleWriter::AddEntry(std::string_view name, std::string_view type, std::string_view bytes, std::string* error) {
    // The checks come before the first change, so a refused entry leaves the writer as it was.
    if (std::string problem = EntryProblem(name, type, bytes); !problem.empty()) {
        SetError(error, std::move(problem));
        return false;
    }
    std::string folded = FoldAsciiCase(name);
    if (foldedNames_.count(folded) != 0) {
        SetError(error, "asset name " + Quoted(name) + " is already in the bundle (names are compared ignoring case)");
        return false;
    }
    const std::size_t tocSize = tocSize_ + TocEntrySize(name, type);
    // The header stores this size in 32 bits. As an entry takes at least 21 bytes, the limit also
    // keeps the entry count within its own 32-bit field.
    if (tocSize > std::numeric_limits<std::uint32_t>::max()) {
        SetError(error, "the table of contents would exceed 4 GiB with " + Quoted(name));
        return false;
    }
    foldedNames_.insert(std::move(folded));
    tocSize_ = tocSize;
    entries_.push_back(
        {std::string(name), std::string(type), Compress(bytes), static_cast<std::uint32_t>(bytes.size())});
    return true;
}

std::string BundleWriter::Serialize() const {
    std::string out(bundle_format::kMagic);
    AppendLittleEndian<std::uint16_t>(out, bundle_format::kVersion);
    AppendLittleEndian<std::uint16_t>(out, 0);
    AppendLittleEndian(out, static_cast<std::uint32_t>(entries_.size()));
    AppendLittleEndian(out, static_cast<std::uint32_t>(tocSize_));

    // Data begins right after the table: with a single 24-byte table entry, at 16 + 24 = 40.
    std::uint64_t offset = bundle_format::kHeaderSize + tocSize_;
    for (const PendingEntry& entry : entries_) {
        AppendLittleEndian(out, static_cast<std::uint16_t>(entry.name.size()));
        out += entry.name;
        AppendLittleEndian(out, static_cast<std::uint8_t>(entry.type.size()));
        out += entry.type;
        AppendLittleEndian(out, offset);
        AppendLittleEndian(out, static_cast<std::uint32_t>(entry.compressed.size()));
        AppendLittleEndian(out, entry.uncompressedSize);
        // An empty entry adds nothing, so it shares its offset with the one after it.
        offset += entry.compressed.size();
    }
    // Must follow the same order as the loop above, or the offsets would point at other entries'
    // data.
    for (const PendingEntry& entry : entries_) out += entry.compressed;
    return out;
}

bool BundleWriter::WriteToFile(const std::filesystem::path& path, std::string* error) const {
    return WriteFileAtomically(path, Serialize(), error);
}

}  // namespace eng
