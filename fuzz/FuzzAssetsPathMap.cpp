// libFuzzer target: arbitrary text as the asset-path map ("AssetsMap.bytes").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/assetbundles/AssetsPathMapping.h"
#include "src/net/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    thimbra::Logger::ResetState();
    thimbra::AssetsPathMapping map;
    map.Initialize(text);
    // Every asset the map knows must be listed by the bundle it maps to: the lookups agree with each other.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const std::size_t comma = line.find(',');
        if (comma != std::string_view::npos) {
            std::string asset(line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
            if (!asset.empty() && asset.back() == '\r') asset.pop_back();
            std::string bundle, name;
            if (map.MapAssetPath(asset, bundle, name)) {
                const auto& listed = map.GetAllAssetNames(bundle);
                if (name != asset || std::find(listed.begin(), listed.end(), asset) == listed.end()) std::abort();
                if (map.GetAssetBundleName(asset) != bundle) std::abort();
            }
        }
        start = end + 1;
    }
    return 0;
}
