#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "src/assetbundles/BaseAssetBundleAsyncLoader.h"

namespace thimbra {

class AssetBundleManager;

// Waits until a bundle and all its dependencies are in the manager's bundle cache, opens the first scene of a
// scene bundle, then has the manager cache every asset of the bundle. Pooled; made by
// AssetBundleManager::LoadAssetBundleAsync.
class AssetBundleAsyncLoader final : public BaseAssetBundleAsyncLoader {
public:
    static AssetBundleAsyncLoader* Get() { return OperationPool<AssetBundleAsyncLoader>::Get(); }
    static void Recycle(AssetBundleAsyncLoader* loader) { OperationPool<AssetBundleAsyncLoader>::Recycle(loader); }

    const int Sequence;
    // Bundle names still awaited.
    std::vector<std::string> waitingList;
    // How many were awaited at the start.
    int waitingCount = 0;

    void Init(std::string name, std::vector<std::string> dependances);

    void Update() override;
    bool IsDone() const override { return isOver; }
    float Progress() const override;
    void Dispose() override;

    // Called by the manager when the request for a bundle on the waiting list failed: the load cannot complete,
    // so it ends on its next step without a bundle instead of waiting for ever.
    void OnBundleRequestFailed(std::string_view name);
    bool Failed() const { return failed_; }

private:
    friend class OperationPool<AssetBundleAsyncLoader>;
    explicit AssetBundleAsyncLoader(int sequence) : Sequence(sequence) {}
    // True while the loader waits for its scene to open.
    bool StepSceneLoad();
    void Await(AssetBundleManager& manager, std::string name);
    void RemoveWaiting(std::size_t place);

    bool pooled_ = false;
    bool isOver = false;
    bool failed_ = false;
    bool sceneLoadStarted_ = false;
    // The manager's loaded flag of each name on the waiting list (null where it gave none), in step with the
    // list, so that the loaders waiting through many frames do not look their names up in each of them; valid
    // only while the manager that gave them is the one in charge.
    std::vector<const bool*> waitingFlags_;
    eng::ObjectId flagsOwner_;
};

}  // namespace thimbra
