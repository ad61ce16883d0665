#pragma once
// A bundle file held in memory, checked and indexed: entries are listed and found at once and decompressed only when
// read. Made by BundleReader, which checked every table-of-contents field against the file before building one.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct BundleEntry {
    std::string name;          // the asset's name, a package path such as "ui/prefabs/view/ui_launch.prefab"
    std::string type;          // type tag, one of eng::asset_type or a newer one
    std::uint64_t offset = 0;  // from the start of the file
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::size_t index = 0;  // position in the table of contents
};

class BundleData {
public:
    // The file path, or the name given to BundleReader::Parse; error texts start with it.
    const std::string& Name() const { return name_; }
    // In table-of-contents order.
    const std::vector<BundleEntry>& Entries() const { return entries_; }

    // The entry with this name, or else the one whose name differs only in ASCII case; null when there is none.
    // Names in a bundle are unique ignoring case, so the answer is never ambiguous.
    const BundleEntry* Find(std::string_view name) const;
    // As Find(name), but only an entry with exactly this type tag answers.
    const BundleEntry* Find(std::string_view name, std::string_view type) const;

    // Decompresses one entry. `entry` must come from this bundle's Entries() or Find(). Nullopt with an error naming
    // the bundle and the entry when the data is damaged.
    [[nodiscard]] std::optional<std::string> Read(const BundleEntry& entry, std::string* error) const;

private:
    friend class BundleReader;
    using NameIndex = std::map<std::string, std::size_t, std::less<>>;

    BundleData(std::string name, std::shared_ptr<const std::string> bytes, std::vector<BundleEntry> entries,
               NameIndex indexByFoldedName);

    std::string name_;
    // Shared with whoever read the file, so that a loaded file is not copied to be kept.
    std::shared_ptr<const std::string> bytes_;
    std::vector<BundleEntry> entries_;
    NameIndex indexByFoldedName_;
};

}  // namespace eng
