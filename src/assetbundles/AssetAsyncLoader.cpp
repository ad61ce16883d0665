#include "src/assetbundles/AssetAsyncLoader.h"

#include "src/assetbundles/AssetBundleManager.h"

namespace thimbra {

void AssetAsyncLoader::Init(std::string assetName, std::shared_ptr<eng::Asset> cached) {
    AssetName = std::move(assetName);
    asset = std::move(cached);
    bundleLoader_ = nullptr;
    isOver = true;
}

void AssetAsyncLoader::Init(std::string assetName, BaseAssetBundleAsyncLoader* loader) {
    AssetName = std::move(assetName);
    asset.reset();
    bundleLoader_ = loader;
    isOver = false;
}

void AssetAsyncLoader::Update() {
    if (isOver) return;
    isOver = !bundleLoader_ || bundleLoader_->IsDone();
    if (!isOver) return;
    asset = AssetBundleManager::Instance().GetAssetCache(AssetName);
    if (bundleLoader_) bundleLoader_->Dispose();
    bundleLoader_ = nullptr;
}

float AssetAsyncLoader::Progress() const {
    if (isOver) return 1;
    return bundleLoader_ ? bundleLoader_->Progress() : 0;
}

void AssetAsyncLoader::Dispose() {
    isOver = true;
    AssetName.clear();
    BaseAssetAsyncLoader::Dispose();
    Recycle(this);
}

}  // namespace thimbra
