#pragma once
// Parses bundle files, which come from the installed package or a download and are therefore untrusted: every
// field is checked against the file before it is used, and a damaged file is an error text, never a crash.

#include "engine/assets/BundleData.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class BundleReader {
public:
    // Copies `bytes` into the result. `bundleName` names the bundle in error texts, which look like
    // "bundle 'x': entry 3 'a/b.png' data extends past end of file (offset 120, size 4000, file 2000)".
    [[nodiscard]] static std::optional<BundleData> Parse(std::string_view bytes, std::string* error,
                                                         std::string_view bundleName = "(memory)");
    // As Parse, but keeps a share of `bytes` instead of a copy: for a file its reader holds on to as well.
    [[nodiscard]] static std::optional<BundleData> ParseShared(std::shared_ptr<const std::string> bytes,
                                                               std::string* error, std::string_view bundleName);
    // Reads the whole file and parses it; error texts name the file by its path.
    [[nodiscard]] static std::optional<BundleData> LoadFromFile(const std::filesystem::path& path, std::string* error);

private:
    [[nodiscard]] static std::optional<BundleData> ParseOwned(std::shared_ptr<const std::string> bytes,
                                                              std::string bundleName, std::string* error);
};

}  // namespace eng
