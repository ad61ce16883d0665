#pragma once
// Builds a bundle file: entries are compressed as they are added and laid out in the order they were added.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class BundleWriter {
public:
    // Adds one asset. Fails with an error (and adds nothing) when the name is unusable (see AssetNameProblem) or
    // already taken (names are unique ignoring ASCII case, since lookups ignore it), the type tag is unusable, or
    // the bytes exceed the entry size limit of the format.
    [[nodiscard]] bool AddEntry(std::string_view name, std::string_view type, std::string_view bytes,
                                std::string* error = nullptr);

    std::size_t EntryCount() const { return entries_.size(); }

    // The complete bundle file.
    std::string Serialize() const;
    // Writes Serialize() to `path` atomically: readers see the old file or the whole new one.
    [[nodiscard]] bool WriteToFile(const std::filesystem::path& path, std::string* error) const;

private:
    struct PendingEntry {
        std::string name;
        std::string type;
        std::string compressed;
        std::uint32_t uncompressedSize = 0;
    };

    std::vector<PendingEntry> entries_;
    std::set<std::string, std::less<>> foldedNames_;
    std::size_t tocSize_ = 0;
};

}  // namespace eng
