#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/StringMap.h"

namespace thimbra {

// The asset-path map ("AssetsMap.bytes"): which bundle holds each asset that callers ask for by package path.
// One asset a line, "<bundle name>,<package path>", further fields ignored; "\r\n" is read as "\n".
class AssetsPathMapping {
public:
    AssetsPathMapping();

    // "Assets/AssetsPackage/AssetsMap.bytes", the map's name inside its bundle.
    std::string AssetName;
    // assetsmap_bytes.assetbundle, the bundle that holds the map.
    std::string AssetbundleName;

    // Parses the map text. Malformed lines are logged and skipped: a line with fewer than two fields, and a
    // package path listed a second time (the first entry stays).
    void Initialize(std::string_view content);

    // Both outputs are null first; true with the bundle and package path for a known package path.
    [[nodiscard]] bool MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                    std::optional<std::string>& assetName) const;
    // The package paths of the bundle's assets in map order; empty for a bundle the map does not list.
    const std::vector<std::string>& GetAllAssetNames(std::string_view assetbundleName) const;
    // Null for an unknown asset (a known one may lie in a bundle named "", from a line starting with ",").
    std::optional<std::string> GetAssetBundleName(std::string_view assetName) const;

private:
    struct Bundle {
        std::string name;
        // Package paths, in map order.
        std::vector<std::string> assets;
    };

    void AddLine(std::string_view line);
    std::uint32_t BundleIndex(std::string_view name);

    // Package path -> its bundle's place in `bundles`: a map of thousands of lines keeps each bundle name once.
    StringMap<std::uint32_t> pathLookup;
    std::vector<Bundle> bundles;
    StringMap<std::uint32_t> bundleLookup;
    std::vector<std::string> emptyList;
};

}  // namespace thimbra
