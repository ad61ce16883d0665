#pragma once
// One input of the asset-path map fuzzer, shared with the test that replays the seed corpus.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/base/Logger.h"

namespace thimbra::fuzz {

// Parses the text as "AssetsMap.bytes". True when every line was read without an error. Aborts (a finding) when
// the lookups disagree with each other: every asset the map knows must be listed by the bundle it maps to.
inline bool RunAssetsPathMap(std::string_view text) {
    Logger::ResetState();
    AssetsPathMapping map;
    map.Initialize(text);
    const bool everyLineRead = Logger::ErrorList().empty();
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
                eng::fuzz::Require(bundle && name == asset);
                const auto& listed = map.GetAllAssetNames(*bundle);
                eng::fuzz::Require(std::find(listed.begin(), listed.end(), asset) != listed.end());
                eng::fuzz::Require(map.GetAssetBundleName(asset) == bundle);
            } else {
                eng::fuzz::Require(!bundle && !name && !map.GetAssetBundleName(asset));
            }
        }
        start = end + 1;
    }
    return everyLineRead;
}

}  // namespace thimbra::fuzz
