/*
 * Looks up bundle entries by case-folded name and decompresses them one at a time. The index maps
 * a folded name to a position in entries_, and an entry's offset points into the shared file
 * bytes. Nothing decompressed is kept, so reading an entry twice decompresses it twice and gives
 * two separate strings.
 */
#include "engine/assets/BundleData.h"

#include "engine/assert/Assert.h"
#include "engine/assets/AssetNaming.h"
#include "engine/core/ErrorText.h"

#include <lz4.h>

#include <algorithm>
#include <array>
#include <utility>

namespace eng {

BundleData::BundleData(std::string name, std::shared_ptr<const std::string> bytes, std::vector<BundleEntry> entries,
                       NameIndex indexByFoldedName)
    : name_(std::move(name)),
      bytes_(std::move(bytes)),
      entries_(std::move(entries)),
      indexByFoldedName_(std::move(indexByFoldedName)) {}

const BundleEntry* BundleData::Find(std::string_view name) const {
    // Asked for every asset a bundle load caches: a usual name is folded on the stack, not into a new string.
    std::array<char, 256> buffer;
    // Declared outside the branch because `folded` may view it until the lookup is done.
    std::string longName;
    std::string_view folded;
    if (name.size() <= buffer.size()) {
        std::transform(name.begin(), name.end(), buffer.begin(), FoldAsciiChar);
        folded = std::string_view(buffer.data(), name.size());
    } else {
        longName = FoldAsciiCase(name);
        folded = longName;
    }
    const auto found = indexByFoldedName_.find(folded);
    return found == indexByFoldedName_.end() ? nullptr : &entries_[found->second];
}

const BundleEntry* BundleData::Find(std::string_view name, std::string_view type) const {
    const BundleEntry* entry = Find(name);
    return entry != nullptr && entry->type == type ? entry : nullptr;
}

std::optional<std::string> BundleData::Read(const BundleEntry& entry, std::string* error) const {
    ENG_ASSERT(entry.index < entries_.size() && &entries_[entry.index] == &entry,
               "BundleData::Read takes a reference into this bundle's Entries() or a Find() result, not a copy");
    std::string bytes(entry.uncompressedSize, '\0');
    // Must come before the LZ4 call: the reader does not check the offset of an entry without
    // data, so that offset must not be used as a position in the file.
    if (entry.uncompressedSize == 0) return bytes;
    // The reader checked offset and sizes against the file and the size cap, so these casts and reads stay in range.
    const int produced =
        LZ4_decompress_safe(bytes_->data() + entry.offset, bytes.data(), static_cast<int>(entry.compressedSize),
                            static_cast<int>(entry.uncompressedSize));
    // LZ4 returns the number of bytes produced, or a negative number for malformed input. The
    // buffer size caps it, so a mismatch can only be too few: 90 bytes for an entry that claims
    // 100 is reported as a wrong size, not as damage.
    if (produced == static_cast<int>(entry.uncompressedSize)) return bytes;
    const std::string where =
        "bundle " + Quoted(name_) + ": entry " + std::to_string(entry.index) + " " + Quoted(entry.name);
    if (produced < 0) {
        SetError(error, where + " data is damaged (LZ4 cannot decompress its " + std::to_string(entry.compressedSize) +
                            " bytes)");
    } else {
        SetError(error, where + " data decompresses to " + std::to_string(produced) + " bytes, expected " +
                            std::to_string(entry.uncompressedSize));
    }
    return std::nullopt;
}

}  // namespace eng
