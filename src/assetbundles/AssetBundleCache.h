#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/StringMap.h"

namespace eng {
class Asset;
class AssetBundle;
}  // namespace eng

namespace thimbra {

// What AssetBundleManager holds on to: the loaded bundles, the loaded assets (by package path; null for one its
// bundle lacks), the bundles' reference counts and the resident set. Plain state with its own rules and no
// decisions: when to unload is the manager's call, made through its own operations so that a script's patch
// of one of them is seen by the others. Main thread only.
class AssetBundleCache {
public:
    // ----- bundles -----
    bool IsBundleLoaded(std::string_view assetbundleName) const;
    // Null when not loaded.
    std::shared_ptr<eng::AssetBundle> GetBundle(std::string_view assetbundleName) const;
    // Replaces a bundle cached under the same name.
    void AddBundle(const std::string& assetbundleName, std::shared_ptr<eng::AssetBundle> assetbundle);
    void RemoveBundle(std::string_view assetbundleName);
    // A copy in name order, so a caller may unload bundles while it walks the names.
    std::vector<std::string> LoadedBundleNames() const;
    // Whether the bundle is loaded, kept up to date at an address that stays valid as long as the cache: a
    // loader waiting for a bundle reads it each frame instead of looking the name up again.
    const bool& LoadedFlag(std::string_view assetbundleName);
    // Unloads every cached bundle, keeping the assets made from it alive, and forgets the bundles with their
    // reference counts and resident marks. The asset cache is left alone.
    void ReleaseBundles();

    // ----- assets -----
    bool IsAssetLoaded(std::string_view assetName) const;
    // Null when not cached, or cached as missing.
    std::shared_ptr<eng::Asset> GetAsset(std::string_view assetName) const;
    void AddAsset(const std::string& assetName, std::shared_ptr<eng::Asset> asset);
    void RemoveAsset(std::string_view assetName);
    void ClearAssets();

    // ----- reference counts -----
    // 0 for a name without a count.
    int ReferenceCount(std::string_view assetbundleName) const;
    int IncreaseReferenceCount(const std::string& assetbundleName);
    // Stores a count above 0; any other count removes the entry, so an entry exists only while it is above 0.
    void SetReferenceCount(const std::string& assetbundleName, int count);

    // ----- residency -----
    void SetResident(const std::string& assetbundleName, bool resident);
    bool IsResident(std::string_view assetbundleName) const;

private:
    StringSet assetbundleResident;
    StringMap<std::shared_ptr<eng::AssetBundle>> assetbundlesCaching;
    StringMap<int> assetbundleRefCount;
    StringMap<std::shared_ptr<eng::Asset>> assetsCaching;
    // Only for the names someone waits or waited for; never erased, so the flags stay where they are.
    StringMap<bool> loadedFlags_;
};

}  // namespace thimbra
