#pragma once

#include <string>
#include <utility>
#include <vector>

namespace thimbra::test {

// Writes bundle roots the way the bundler lays them out: content bundles whose assets are stored under their
// project paths, the map bundle, and the manifest bundle with each bundle's real content hash. Used by tests
// and benchmarks, so it reports failures as text instead of test assertions.
class BundleFiles {
public:
    struct Asset {
        std::string packagePath;
        std::string type;
        std::string bytes;
    };
    struct Bundle {
        std::string name;
        std::vector<Asset> assets;
        std::vector<std::string> dependencies;
    };

    // Writes every bundle, "AssetsMap.bytes" (listing every asset, plus `extraMapLines`) and "AssetBundles"
    // into `root`. Empty on success, else what failed.
    static std::string WriteRoot(const std::string& root, const std::vector<Bundle>& bundles,
                                 const std::vector<std::string>& extraMapLines = {});
    // The bundle file; its assets must have usable names and types.
    static std::string BundleBytes(const Bundle& bundle);
};

}  // namespace thimbra::test
