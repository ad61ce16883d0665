/*
 * Keeps bundles, assets, counts and resident marks in tables keyed by name, where presence is the
 * state: a name counts as loaded if it has an entry, whatever the entry holds. A separate table of
 * loaded flags mirrors the bundle table for loaders that wait by pointer. Code that changes the
 * bundle table must therefore update the flags as well, as adding, removing and releasing do here.
 */
#include "src/assetbundles/AssetBundleCache.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"

namespace thimbra {

namespace {

// Erases by a name view without making a string of it (erase takes only the key type).
template <class Map>
void EraseByName(Map& map, std::string_view name) {
    if (auto found = map.find(name); found != map.end()) map.erase(found);
}

// Updates only a flag that someone has asked for; LoadedFlag creates a missing one from the
// current state.
void SetFlag(StringMap<bool>& flags, std::string_view name, bool value) {
    if (auto found = flags.find(name); found != flags.end()) found->second = value;
}

// Returns a copy of the shared pointer, so the caller keeps the object alive even if its entry is
// erased meanwhile.
template <class Map>
typename Map::mapped_type FindOrNull(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

// ----- bundles -----

bool AssetBundleCache::IsBundleLoaded(std::string_view assetbundleName) const {
    return assetbundlesCaching.count(assetbundleName) != 0;
}

std::shared_ptr<eng::AssetBundle> AssetBundleCache::GetBundle(std::string_view assetbundleName) const {
    return FindOrNull(assetbundlesCaching, assetbundleName);
}

void AssetBundleCache::AddBundle(const std::string& assetbundleName, std::shared_ptr<eng::AssetBundle> assetbundle) {
    assetbundlesCaching[assetbundleName] = std::move(assetbundle);
    SetFlag(loadedFlags_, assetbundleName, true);
}

void AssetBundleCache::RemoveBundle(std::string_view assetbundleName) {
    EraseByName(assetbundlesCaching, assetbundleName);
    SetFlag(loadedFlags_, assetbundleName, false);
}

const bool& AssetBundleCache::LoadedFlag(std::string_view assetbundleName) {
    if (auto found = loadedFlags_.find(assetbundleName); found != loadedFlags_.end()) return found->second;
    return loadedFlags_.emplace(assetbundleName, IsBundleLoaded(assetbundleName)).first->second;
}

std::vector<std::string> AssetBundleCache::LoadedBundleNames() const {
    std::vector<std::string> names;
    names.reserve(assetbundlesCaching.size());
    for (const auto& [name, bundle] : assetbundlesCaching) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void AssetBundleCache::ReleaseBundles() {
    for (auto& [name, bundle] : assetbundlesCaching) {
        if (bundle) bundle->Unload(false);
    }
    assetbundlesCaching.clear();
    // Set to false rather than cleared, because loaders may still hold pointers to these flags.
    for (auto& [name, loaded] : loadedFlags_) loaded = false;
    assetbundleRefCount.clear();
    assetbundleResident.clear();
}

// ----- assets -----

bool AssetBundleCache::IsAssetLoaded(std::string_view assetName) const { return assetsCaching.count(assetName) != 0; }

std::shared_ptr<eng::Asset> AssetBundleCache::GetAsset(std::string_view assetName) const {
    return FindOrNull(assetsCaching, assetName);
}

// A null asset is stored as well. The name then counts as loaded, and only IsAssetLoaded tells it
// from a name that was never cached.
void AssetBundleCache::AddAsset(const std::string& assetName, std::shared_ptr<eng::Asset> asset) {
    assetsCaching[assetName] = std::move(asset);
}

void AssetBundleCache::RemoveAsset(std::string_view assetName) { EraseByName(assetsCaching, assetName); }

void AssetBundleCache::ClearAssets() { assetsCaching.clear(); }

// ----- reference counts -----

int AssetBundleCache::ReferenceCount(std::string_view assetbundleName) const {
    const auto found = assetbundleRefCount.find(assetbundleName);
    return found == assetbundleRefCount.end() ? 0 : found->second;
}

int AssetBundleCache::IncreaseReferenceCount(const std::string& assetbundleName) {
    // A name without an entry starts at 0, so its first reference returns 1.
    return ++assetbundleRefCount[assetbundleName];
}

void AssetBundleCache::SetReferenceCount(const std::string& assetbundleName, int count) {
    if (count > 0) {
        assetbundleRefCount[assetbundleName] = count;
    } else {
        // A count of -1 is not remembered: the name reads 0 again, and its next increase gives 1.
        EraseByName(assetbundleRefCount, assetbundleName);
    }
}

// ----- residency -----

void AssetBundleCache::SetResident(const std::string& assetbundleName, bool resident) {
    if (resident) {
        assetbundleResident.insert(assetbundleName);
    } else {
        EraseByName(assetbundleResident, assetbundleName);
    }
}

bool AssetBundleCache::IsResident(std::string_view assetbundleName) const {
    return assetbundleResident.count(assetbundleName) != 0;
}

}  // namespace thimbra
