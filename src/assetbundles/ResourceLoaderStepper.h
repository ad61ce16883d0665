#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace thimbra {

class AssetAsyncLoader;
class AssetBundleAsyncLoader;
class ResourceRequestQueue;
class ResourceWebRequester;

// The per-frame advance of the resource operations in flight: first the requests of the queue (finished ones
// leave it and free their slots for the queued ones), then the bundle loaders, then the asset loaders, each
// list walked from its end; the finished loaders leave their list after the walk. What a finished
// cache-filling request or bundle load means for the caches is the listener's business. Main thread only.
class ResourceLoaderStepper {
public:
    class Listener {
    public:
        // A request the manager made for its bundle cache (`noCache` false) has finished, with or without a
        // bundle; the listener disposes of it.
        virtual void OnCacheRequestFinished(ResourceWebRequester& requester) = 0;
        // A bundle load has finished: the reference it held on its bundle is the listener's to release.
        virtual void OnBundleLoadFinished(const std::string& assetbundleName) = 0;

    protected:
        ~Listener() = default;
    };

    ResourceLoaderStepper(ResourceRequestQueue& requests, Listener& listener)
        : requests_(requests), listener_(listener) {}
    ResourceLoaderStepper(const ResourceLoaderStepper&) = delete;
    ResourceLoaderStepper& operator=(const ResourceLoaderStepper&) = delete;

    // The loader is stepped every frame until it is done; its caller still disposes of it.
    void Track(AssetBundleAsyncLoader* loader) { processingAssetBundleAsyncLoader.push_back(loader); }
    void Track(AssetAsyncLoader* loader) { processingAssetAsyncLoader.push_back(loader); }
    bool HasRunningLoaders() const {
        return !processingAssetBundleAsyncLoader.empty() || !processingAssetAsyncLoader.empty();
    }
    // Ends the waiting of every bundle loader that waits for that bundle, which no request will bring.
    void FailBundleLoads(std::string_view assetbundleName);

    void Step();

private:
    void StepRequests();
    void StepBundleLoaders();
    void StepAssetLoaders();

    ResourceRequestQueue& requests_;
    Listener& listener_;
    std::vector<AssetBundleAsyncLoader*> processingAssetBundleAsyncLoader;
    std::vector<AssetAsyncLoader*> processingAssetAsyncLoader;
    // The places of the loaders a walk found done.
    std::vector<std::size_t> finished_;
};

}  // namespace thimbra
