#include "src/assetbundles/Manifest.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ManifestAsset.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/assetbundles/BuildUtils.h"
#include "src/launch/GameUtility.h"
#include "src/net/Logger.h"

namespace thimbra {

Manifest::Manifest() : AssetbundleName(BuildUtils::ManifestBundleName) {}

void Manifest::LoadFromAssetbundle(eng::AssetBundle* assetbundle) {
    if (!assetbundle) {
        Logger::LogError("Manifest LoadFromAssetbundle assetbundle null!");
        return;
    }
    std::string error;
    std::shared_ptr<eng::ManifestAsset> loaded =
        assetbundle->LoadAsset<eng::ManifestAsset>(eng::kManifestAssetName, &error);
    if (!loaded) {
        Logger::LogError("Manifest LoadFromAssetbundle {0}: {1}", assetbundle->Name(),
                         error.empty() ? std::string("no manifest catalogue") : error);
        return;
    }
    manifest_ = std::move(loaded);
}

void Manifest::SaveToDiskCahce() const {
    if (manifestBytes.empty()) return;
    GameUtility::SafeWriteAllBytes(AssetBundleUtility::GetPersistentDataPath(AssetbundleName), manifestBytes);
}

std::size_t Manifest::Length() const { return manifest_ ? manifest_->Catalogue().BundleCount() : 0; }

eng::ContentHash Manifest::GetAssetBundleHash(std::string_view name) const {
    return manifest_ ? manifest_->Catalogue().GetAssetBundleHash(name) : eng::ContentHash{};
}

std::vector<std::string> Manifest::GetAllAssetBundleNames() const {
    return manifest_ ? manifest_->Catalogue().GetAllAssetBundles() : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllAssetBundlesWithVariant() const {
    return manifest_ ? manifest_->Catalogue().GetAllAssetBundlesWithVariant() : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllDependencies(std::string_view name) const {
    return manifest_ ? manifest_->Catalogue().GetAllDependencies(name) : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetDirectDependencies(std::string_view name) const {
    return manifest_ ? manifest_->Catalogue().GetDirectDependencies(name) : std::vector<std::string>{};
}

std::vector<std::string> Manifest::CompareTo(const Manifest& otherManifest) const {
    std::vector<std::string> result;
    if (!otherManifest.IsLoaded()) return result;
    const std::vector<std::string> mine = GetAllAssetBundleNames();
    for (const std::string& name : otherManifest.GetAllAssetBundleNames()) {
        const bool known = std::find(mine.begin(), mine.end(), name) != mine.end();
        if (!known || GetAssetBundleHash(name) != otherManifest.GetAssetBundleHash(name)) result.push_back(name);
    }
    return result;
}

}  // namespace thimbra
