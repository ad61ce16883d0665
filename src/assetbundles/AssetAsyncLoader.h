#pragma once

#include <memory>
#include <string>

#include "src/assetbundles/BaseAssetAsyncLoader.h"
#include "src/assetbundles/BaseAssetBundleAsyncLoader.h"

namespace thimbra {

// The loading of one asset by package path: done at once for a cached asset, otherwise when its bundle
// loader is, taking the asset from the manager's asset cache. Pooled; made by AssetBundleManager::LoadAssetAsync.
class AssetAsyncLoader final : public BaseAssetAsyncLoader {
public:
    static AssetAsyncLoader* Get() { return OperationPool<AssetAsyncLoader>::Get(); }
    static void Recycle(AssetAsyncLoader* loader) { OperationPool<AssetAsyncLoader>::Recycle(loader); }

    const int Sequence;
    // The package path.
    std::string AssetName;

    // For an asset already cached: done at once.
    void Init(std::string assetName, std::shared_ptr<eng::Asset> cached);
    // For an asset whose bundle must be loaded first; the loader is disposed of once it is done.
    void Init(std::string assetName, BaseAssetBundleAsyncLoader* loader);

    void Update() override;
    bool IsDone() const override { return isOver; }
    float Progress() const override;
    void Dispose() override;

private:
    friend class OperationPool<AssetAsyncLoader>;
    explicit AssetAsyncLoader(int sequence) : Sequence(sequence) {}

    bool pooled_ = false;
    bool isOver = false;
    BaseAssetBundleAsyncLoader* bundleLoader_ = nullptr;
};

}  // namespace thimbra
