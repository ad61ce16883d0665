/*
 * Turns the bytes of a bundle file into a checked BundleData without decompressing anything. The
 * public functions differ in how they get the bytes and meet in ParseOwned, which checks the
 * header, then the table of contents, then the uniqueness of names. Each step relies on limits the
 * one before it has established, and the first problem ends the parse, its text prefixed with the
 * bundle's name. BundleData::Read later uses offsets and sizes without checking them again, so a
 * check removed here is missing there.
 */
#include "engine/assets/BundleReader.h"

#include "engine/assets/AssetNaming.h"
#include "engine/assets/BundleFormat.h"
#include "engine/core/ErrorText.h"
#include "engine/core/FileIo.h"
#include "engine/assets/LittleEndian.h"

#include <lz4.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
namespace {

namespace format = bundle_format;
using NameIndex = std::map<std::string, std::size_t, std::less<>>;

struct BundleHeader {
    std::uint16_t version = 0;
    std::uint16_t flags = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t tocSize = 0;
};

// Takes four bits at a time from the top, so leading zeros stay: 18 becomes "0x0012".
std::string HexFlags(std::uint16_t flags) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text.push_back(kHex[(flags >> shift) & 0xF]);
    return text;
}

// Each Read* below returns an empty text on success, else what is wrong.
std::string ReadHeader(std::string_view file, BundleHeader& header) {
    ByteCursor cursor(file);
    std::string_view magic;
    // The fields are read in file order, 16 bytes in all. Success proves the file has at least
    // kHeaderSize bytes, so the subtraction in the table size check below cannot wrap.
    if (!cursor.ReadBytes(format::kMagic.size(), magic) || !cursor.Read(header.version) || !cursor.Read(header.flags) ||
        !cursor.Read(header.entryCount) || !cursor.Read(header.tocSize)) {
        return "file of " + std::to_string(file.size()) + " bytes is too short for the " +
               std::to_string(format::kHeaderSize) + "-byte header";
    }
    if (magic != format::kMagic) return "not a bundle file (the first 4 bytes are not \"THBN\")";
    if (header.version != format::kVersion) {
        return "unsupported format version " + std::to_string(header.version) + " (this build reads version " +
               std::to_string(format::kVersion) + ")";
    }
    if ((header.flags & ~format::kKnownFlags) != 0) return "unsupported flags " + HexFlags(header.flags);
    if (header.tocSize > file.size() - format::kHeaderSize) {
        return "table of contents of " + std::to_string(header.tocSize) + " bytes extends past end of file (file " +
               std::to_string(file.size()) + ")";
    }
    // Bounds the count by dividing, which cannot overflow as a multiplication could. With 21 bytes
    // as the smallest entry, a 50-byte table allows 2 entries and a claim of 3 is refused.
    if (header.entryCount > header.tocSize / format::kMinTocEntrySize) {
        return "table of contents of " + std::to_string(header.tocSize) + " bytes cannot hold " +
               std::to_string(header.entryCount) + " entries";
    }
    return {};
}

// Length sets the width of the prefix: two bytes for names, one for types. A zero length passes
// here and is refused later as an empty name or tag. On failure `text` is left as it was, so an
// entry with an unreadable name is labelled by its number alone.
template <typename Length>
std::string ReadLengthPrefixed(ByteCursor& toc, std::string& text) {
    Length length = 0;
    std::string_view bytes;
    if (!toc.Read(length) || !toc.ReadBytes(length, bytes)) return "runs past the end of the table of contents";
    text = bytes;
    return {};
}

std::string ReadTocFields(ByteCursor& toc, BundleEntry& entry) {
    if (std::string problem = ReadLengthPrefixed<std::uint16_t>(toc, entry.name); !problem.empty())
        return "name " + problem;
    if (std::string problem = ReadLengthPrefixed<std::uint8_t>(toc, entry.type); !problem.empty())
        return "type " + problem;
    if (!toc.Read(entry.offset) || !toc.Read(entry.compressedSize) || !toc.Read(entry.uncompressedSize)) {
        return "offset and sizes run past the end of the table of contents";
    }
    // The text rules come after the fields have been read, so a cut-off entry is reported as such
    // even when its name is bad too.
    if (const std::string_view problem = AssetNameProblem(entry.name); !problem.empty()) {
        return "name " + std::string(problem);
    }
    if (const std::string_view problem = TypeTagProblem(entry.type); !problem.empty()) {
        return "type tag " + Quoted(entry.type) + " " + std::string(problem);
    }
    return {};
}

// The texts that name sizes and ranges are made only for a failing entry: every entry of every bundle is checked.
std::string CheckSizes(const BundleEntry& entry) {
    const auto sizes = [&] {
        return " (compressed " + std::to_string(entry.compressedSize) + ", uncompressed " +
               std::to_string(entry.uncompressedSize) + ")";
    };
    // Goes first because a later check casts this size to int; the limit of 512 MiB fits.
    if (entry.uncompressedSize > format::kMaxEntryUncompressedSize) {
        return "uncompressed size " + std::to_string(entry.uncompressedSize) + " exceeds the limit of " +
               std::to_string(format::kMaxEntryUncompressedSize);
    }
    if ((entry.compressedSize == 0) != (entry.uncompressedSize == 0)) {
        return "sizes are inconsistent: only an empty entry has no data" + sizes();
    }
    // LZ4's bound is n + n/255 + 16: for 1000 uncompressed bytes, at most 1019 compressed ones.
    if (entry.compressedSize >
        static_cast<std::uint32_t>(LZ4_compressBound(static_cast<int>(entry.uncompressedSize)))) {
        return "compressed size is larger than LZ4 can produce for its uncompressed size" + sizes();
    }
    // Dividing rounds down in the entry's favour: with 10 compressed bytes, 2804 uncompressed
    // gives 10 and passes, 2805 gives 11 and is refused.
    if (entry.uncompressedSize / format::kMaxLz4Ratio > entry.compressedSize) {
        return "uncompressed size is more than LZ4 can expand its compressed size to" + sizes();
    }
    return {};
}

std::string CheckDataRange(const BundleEntry& entry, std::size_t dataStart, std::size_t fileSize) {
    // An entry without data has nothing to locate, so its offset is accepted whatever it is.
    if (entry.compressedSize == 0) return {};
    const auto range = [&] {
        return " (offset " + std::to_string(entry.offset) + ", size " + std::to_string(entry.compressedSize) +
               ", file " + std::to_string(fileSize) + ")";
    };
    if (entry.offset < dataStart) {
        return "data starts inside the header or table of contents, which end at " + std::to_string(dataStart) +
               range();
    }
    // Written as a subtraction so that a huge 64-bit offset cannot wrap a sum; the first test
    // keeps the subtraction from going below zero. Offset 120 in a file of 2000 leaves 1880, so
    // size 4000 is refused.
    if (entry.offset > fileSize || entry.compressedSize > fileSize - entry.offset) {
        return "data extends past end of file" + range();
    }
    return {};
}

std::string ReadTocEntry(ByteCursor& toc, std::size_t dataStart, std::size_t fileSize, BundleEntry& entry) {
    std::string problem = ReadTocFields(toc, entry);
    if (problem.empty()) problem = CheckSizes(entry);
    if (problem.empty()) problem = CheckDataRange(entry, dataStart, fileSize);
    return problem;
}

std::string EntryLabel(const BundleEntry& entry) {
    return "entry " + std::to_string(entry.index) + (entry.name.empty() ? "" : " " + Quoted(entry.name));
}

std::string ReadToc(std::string_view file, const BundleHeader& header, std::vector<BundleEntry>& entries) {
    const std::size_t dataStart = format::kHeaderSize + header.tocSize;
    // The cursor sees the table alone, so no field can be read from the data behind it.
    ByteCursor toc(file.substr(format::kHeaderSize, header.tocSize));
    // ReadHeader checked that the TOC can hold this many entries, so the count cannot make this allocation huge.
    entries.resize(header.entryCount);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Set before the entry is read, because EntryLabel needs it when reading fails.
        entries[i].index = i;
        if (std::string problem = ReadTocEntry(toc, dataStart, file.size(), entries[i]); !problem.empty()) {
            return EntryLabel(entries[i]) + " " + problem;
        }
    }
    // Leftover bytes mean the count and the table size disagree, so the file is refused rather
    // than read in part.
    if (toc.Remaining() != 0) {
        return "table of contents has " + std::to_string(toc.Remaining()) + " bytes left over (entry count " +
               std::to_string(entries.size()) + ")";
    }
    return {};
}

std::string IndexNames(const std::vector<BundleEntry>& entries, NameIndex& indexByFoldedName) {
    for (const BundleEntry& entry : entries) {
        // Stores positions, not pointers, so the index stays valid when ParseOwned moves the
        // entries. On a clash emplace keeps the earlier entry, so "UI/a.png" after "ui/A.png" is
        // refused and both are named.
        const auto [existing, inserted] = indexByFoldedName.emplace(FoldAsciiCase(entry.name), entry.index);
        if (!inserted) {
            return EntryLabel(entry) + " has the same name as " + EntryLabel(entries[existing->second]) +
                   " (names are compared ignoring case)";
        }
    }
    return {};
}

}  // namespace

std::optional<BundleData> BundleReader::Parse(std::string_view bytes, std::string* error, std::string_view bundleName) {
    return ParseOwned(std::make_shared<const std::string>(bytes), std::string(bundleName), error);
}

std::optional<BundleData> BundleReader::ParseShared(std::shared_ptr<const std::string> bytes, std::string* error,
                                                    std::string_view bundleName) {
    return ParseOwned(std::move(bytes), std::string(bundleName), error);
}

std::optional<BundleData> BundleReader::LoadFromFile(const std::filesystem::path& path, std::string* error) {
    std::string readError;
    std::optional<std::string> bytes = ReadWholeFile(path, &readError);
    if (!bytes) {
        SetError(error, "bundle " + Quoted(path.string()) + ": " + readError);
        return std::nullopt;
    }
    // Moves the file's bytes into shared ownership, so a large bundle is not held twice.
    return ParseOwned(std::make_shared<const std::string>(std::move(*bytes)), path.string(), error);
}

std::optional<BundleData> BundleReader::ParseOwned(std::shared_ptr<const std::string> bytes, std::string bundleName,
                                                   std::string* error) {
    BundleHeader header;
    std::vector<BundleEntry> entries;
    NameIndex indexByFoldedName;
    std::string problem = ReadHeader(*bytes, header);
    if (problem.empty()) problem = ReadToc(*bytes, header, entries);
    if (problem.empty()) problem = IndexNames(entries, indexByFoldedName);
    if (!problem.empty()) {
        SetError(error, "bundle " + Quoted(bundleName) + ": " + problem);
        return std::nullopt;
    }
    return BundleData(std::move(bundleName), std::move(bytes), std::move(entries), std::move(indexByFoldedName));
}

}  // namespace eng
