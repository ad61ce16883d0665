/*
 * Answers questions about bundles by passing them to the catalogue of a loaded manifest asset, and
 * compares two manifests by content hash. LoadFromAssetbundle sets the shared catalogue that the
 * queries read. Apart from the hash lookup, each operation first runs its patch slot and stops
 * there if a patch took the call. The raw file bytes take a separate path: saving writes what was
 * stored in manifestBytes and does not look at the catalogue.
 */
#include "src/assetbundles/Manifest.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ManifestAsset.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/BuildUtils.h"
#include "src/base/GameUtility.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

// The slot names repeat the method names letter for letter, SaveToDiskCahce included.
// GetAssetBundleHash has no slot, so its answer comes straight from the catalogue.
const eng::bind::PatchSlot kPatchLoadFromAssetbundle("Manifest", "LoadFromAssetbundle");
const eng::bind::PatchSlot kPatchSaveToDiskCahce("Manifest", "SaveToDiskCahce");
const eng::bind::PatchSlot kPatchLength("Manifest", "Length");
const eng::bind::PatchSlot kPatchGetAllAssetBundleNames("Manifest", "GetAllAssetBundleNames");
const eng::bind::PatchSlot kPatchGetAllAssetBundlesWithVariant("Manifest", "GetAllAssetBundlesWithVariant");
const eng::bind::PatchSlot kPatchGetAllDependencies("Manifest", "GetAllDependencies");
const eng::bind::PatchSlot kPatchGetDirectDependencies("Manifest", "GetDirectDependencies");
const eng::bind::PatchSlot kPatchCompareTo("Manifest", "CompareTo");

}  // namespace

Manifest::Manifest() : AssetbundleName(BuildUtils::ManifestBundleName) {}

void Manifest::LoadFromAssetbundle(eng::AssetBundle* assetbundle, std::string* error) {
    if (kPatchLoadFromAssetbundle.Run(this)) return;
    if (!assetbundle) {
        Logger::LogError("Manifest LoadFromAssetbundle assetbundle null!");
        if (error) *error = "no manifest bundle";
        return;
    }
    // Kept locally so that the reason reaches the log even when the caller passes no `error`.
    std::string problem;
    std::shared_ptr<eng::ManifestAsset> loaded =
        assetbundle->LoadAsset<eng::ManifestAsset>(eng::kManifestAssetName, &problem);
    if (!loaded) {
        // A load can fail without giving a reason; the fallback keeps `error` from being empty
        // after a failure.
        if (problem.empty()) problem = "no manifest catalogue";
        Logger::LogError("Manifest LoadFromAssetbundle {0}: {1}", assetbundle->Name(), problem);
        if (error) *error = std::move(problem);
        return;
    }
    // Assigned only after success; a later successful load replaces the whole catalogue and merges
    // nothing.
    manifest_ = std::move(loaded);
}

void Manifest::SaveToDiskCahce() const {
    if (kPatchSaveToDiskCahce.Run(this)) return;
    // Absent and empty bytes both end here, so a file saved earlier is not overwritten with
    // nothing.
    if (!manifestBytes || manifestBytes->empty()) return;
    GameUtility::SafeWriteAllBytes(AssetBundleUtility::GetPersistentDataPath(AssetbundleName), *manifestBytes);
}

std::size_t Manifest::Length() const {
    // The test is whether a patch gave a result, not what it is: a patched length of 0 is returned
    // as 0.
    if (auto patched = kPatchLength.Run<std::size_t>(this)) return *patched;
    return manifest_ ? manifest_->Catalogue().BundleCount() : 0;
}

eng::ContentHash Manifest::GetAssetBundleHash(std::string_view name) const {
    return manifest_ ? manifest_->Catalogue().GetAssetBundleHash(name) : eng::ContentHash{};
}

std::vector<std::string> Manifest::GetAllAssetBundleNames() const {
    if (auto patched = kPatchGetAllAssetBundleNames.Run<std::vector<std::string>>(this)) return *patched;
    return manifest_ ? manifest_->Catalogue().GetAllAssetBundles() : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllAssetBundlesWithVariant() const {
    if (auto patched = kPatchGetAllAssetBundlesWithVariant.Run<std::vector<std::string>>(this)) return *patched;
    return manifest_ ? manifest_->Catalogue().GetAllAssetBundlesWithVariant() : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllDependencies(std::string_view name) const {
    if (auto patched = kPatchGetAllDependencies.Run<std::vector<std::string>>(this, name)) return *patched;
    return manifest_ ? manifest_->Catalogue().GetAllDependencies(name) : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetDirectDependencies(std::string_view name) const {
    if (auto patched = kPatchGetDirectDependencies.Run<std::vector<std::string>>(this, name)) return *patched;
    return manifest_ ? manifest_->Catalogue().GetDirectDependencies(name) : std::vector<std::string>{};
}

// With a:1, b:2 here and a:1, b:3, c:4 in the other, the result is b and c. A bundle that only
// this manifest has is not reported, and an unloaded manifest here yields every bundle of the
// other.
std::vector<std::string> Manifest::CompareTo(const Manifest& otherManifest) const {
    if (auto patched = kPatchCompareTo.Run<std::vector<std::string>>(this, &otherManifest)) return *patched;
    std::vector<std::string> result;
    if (!otherManifest.IsLoaded()) return result;
    const std::vector<std::string> mine = GetAllAssetBundleNames();
    for (const std::string& name : otherManifest.GetAllAssetBundleNames()) {
        // An unknown name hashes to all zero here, so comparing hashes alone would miss a new
        // bundle whose own hash is zero.
        const bool known = std::find(mine.begin(), mine.end(), name) != mine.end();
        if (!known || GetAssetBundleHash(name) != otherManifest.GetAssetBundleHash(name)) result.push_back(name);
    }
    return result;
}

}  // namespace thimbra
