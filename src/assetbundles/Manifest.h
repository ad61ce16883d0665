#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentHash.h"

namespace eng {
class AssetBundle;
class ManifestAsset;
}  // namespace eng

namespace thimbra {

// The local or a server's bundle manifest: every bundle with its content hash and dependencies, read from the
// manifest bundle "AssetBundles". Without a loaded catalogue it answers as an empty manifest.
class Manifest {
public:
    Manifest();

    // The manifest bundle's file name, "AssetBundles".
    std::string AssetbundleName;
    // The raw manifest-bundle file of a download, kept so that it can be saved once the update is complete;
    // null until then.
    std::optional<std::string> manifestBytes;

    // Takes the catalogue "AssetBundleManifest" out of the manifest bundle; a null bundle is logged and leaves
    // the manifest as it was, as does a bundle without a readable catalogue. `error` (when given) gets the
    // reason of a failure.
    void LoadFromAssetbundle(eng::AssetBundle* assetbundle, std::string* error = nullptr);
    void SaveBytes(std::string bytes) { manifestBytes = std::move(bytes); }
    // Writes manifestBytes (if any) to the persistent root as "AssetBundles".
    void SaveToDiskCahce() const;
    bool IsLoaded() const { return manifest_ != nullptr; }

    std::size_t Length() const;
    // All zero for an unknown bundle or without a catalogue.
    eng::ContentHash GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetAllAssetBundleNames() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // Direct and indirect; each bundle comes after the bundles it depends on.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    // The bundles of `otherManifest` that this manifest lacks or holds with another hash, in its order.
    std::vector<std::string> CompareTo(const Manifest& otherManifest) const;

private:
    std::shared_ptr<eng::ManifestAsset> manifest_;
};

}  // namespace thimbra
