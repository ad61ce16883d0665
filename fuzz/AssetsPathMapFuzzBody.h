#pragma once
// One input of the asset-path map fuzzer, shared with the test that replays the seed corpus.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "src/assetbundles/AssetsPathMapping.h"
#include "src/base/Logger.h"

namespace thimbra::fuzz {

// Parses the text as "AssetsMap.bytes" and checks that the lookups agree with each other: every asset the map
// knows is listed by the bundle it maps to. False when they disagree.
inline bool RunAssetsPathMap(std::string_view text) {
    Logger::ResetState();
    AssetsPathMapping map;
    map.Initialize(text);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const std::size_t comma = line.find(',');
        if (comma != std::string_view::npos) {
            std::string asset(line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
            if (!asset.empty() && asset.back() == '\r') asset.pop_back();
            std::optional<std::string> bundle, name;
            if (map.MapAssetPath(asset, bundle, name)) {
                if (!bundle || name != asset) return false;
                const auto& listed = map.GetAllAssetNames(*bundle);
                if (std::find(listed.begin(), listed.end(), asset) == listed.end()) return false;
                if (map.GetAssetBundleName(asset) != bundle) return false;
            } else if (bundle || name || map.GetAssetBundleName(asset)) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

}  // namespace thimbra::fuzz
