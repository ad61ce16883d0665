/*
 * Turns one asset request into something that can be polled. A cached asset is finished at Init;
 * an uncached one stays open until Update sees its bundle loader done, then reads the asset from
 * the manager's cache. Where a script has patched a method, the patch runs first and can take the
 * place of the native body.
 */
#include "src/assetbundles/AssetAsyncLoader.h"

#include "src/assetbundles/AssetBundleManager.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("AssetAsyncLoader", "Init");
const eng::bind::PatchSlot kPatchUpdate("AssetAsyncLoader", "Update");
const eng::bind::PatchSlot kPatchProgress("AssetAsyncLoader", "Progress");
const eng::bind::PatchSlot kPatchDispose("AssetAsyncLoader", "Dispose");

}  // namespace

void AssetAsyncLoader::Init(std::string assetName, std::shared_ptr<eng::Asset> cached) {
    if (kPatchInit.Run(this, assetName)) return;
    AssetName = std::move(assetName);
    asset = std::move(cached);
    bundleLoader_ = nullptr;
    isOver = true;
}

void AssetAsyncLoader::Init(std::string assetName, BaseAssetBundleAsyncLoader* loader) {
    if (kPatchInit.Run(this, assetName, loader)) return;
    AssetName = std::move(assetName);
    asset.reset();
    bundleLoader_ = loader;
    isOver = false;
}

void AssetAsyncLoader::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (isOver) return;
    isOver = !bundleLoader_ || bundleLoader_->IsDone();
    if (!isOver) return;
    // A successful bundle load has filled this cache by now, so it is not read earlier. After a
    // failed load, or for an asset the bundle lacks, the result can be null.
    asset = AssetBundleManager::Instance().GetAssetCache(AssetName);
    if (bundleLoader_) bundleLoader_->Dispose();
    bundleLoader_ = nullptr;
}

float AssetAsyncLoader::Progress() const {
    if (auto patched = kPatchProgress.Run<float>(this)) return *patched;
    if (isOver) return 1;
    return bundleLoader_ ? bundleLoader_->Progress() : 0;
}

void AssetAsyncLoader::Dispose() {
    if (kPatchDispose.Run(this)) return;
    isOver = true;
    AssetName.clear();
    BaseAssetAsyncLoader::Dispose();
    Recycle(this);
}

}  // namespace thimbra
