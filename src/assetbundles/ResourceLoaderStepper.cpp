#include "src/assetbundles/ResourceLoaderStepper.h"

#include "src/assetbundles/AssetAsyncLoader.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/ResourceRequestQueue.h"
#include "src/assetbundles/ResourceWebRequester.h"

namespace thimbra {

namespace {

// Removes the entries at `places` (descending, as the walks find them) in one pass, keeping the order of the
// others; entries added behind them meanwhile stay.
template <class T>
void EraseAt(std::vector<T>& list, const std::vector<std::size_t>& places) {
    if (places.empty()) return;
    std::size_t pending = places.size();
    std::size_t kept = places.back();
    for (std::size_t i = kept; i < list.size(); ++i) {
        if (pending > 0 && places[pending - 1] == i) {
            --pending;
            continue;
        }
        list[kept++] = list[i];
    }
    list.resize(kept);
}

}  // namespace

void ResourceLoaderStepper::FailBundleLoads(std::string_view assetbundleName) {
    for (AssetBundleAsyncLoader* loader : processingAssetBundleAsyncLoader) {
        loader->OnBundleRequestFailed(assetbundleName);
    }
}

void ResourceLoaderStepper::Step() {
    StepRequests();
    StepBundleLoaders();
    StepAssetLoaders();
}

void ResourceLoaderStepper::StepRequests() {
    // Nothing but this walk changes the in-flight list, so its places stay valid while the listener runs.
    const std::vector<ResourceWebRequester*>& inFlight = requests_.InFlight();
    for (std::size_t i = inFlight.size(); i-- > 0;) {
        ResourceWebRequester* requester = inFlight[i];
        requester->Update();
        if (!requester->IsDone()) continue;
        requests_.RemoveInFlight(i);
        if (!requester->noCache) listener_.OnCacheRequestFinished(*requester);
    }
    requests_.StartQueued();
}

// The finished loaders leave their list once the walk is over, all in one pass (a list of thousands is not
// shifted once per loader); loaders tracked during the walk wait for the next step either way.
void ResourceLoaderStepper::StepBundleLoaders() {
    finished_.clear();
    for (std::size_t i = processingAssetBundleAsyncLoader.size(); i-- > 0;) {
        AssetBundleAsyncLoader* loader = processingAssetBundleAsyncLoader[i];
        loader->Update();
        if (!loader->IsDone()) continue;
        listener_.OnBundleLoadFinished(loader->assetbundleName);
        finished_.push_back(i);
    }
    EraseAt(processingAssetBundleAsyncLoader, finished_);
}

void ResourceLoaderStepper::StepAssetLoaders() {
    finished_.clear();
    for (std::size_t i = processingAssetAsyncLoader.size(); i-- > 0;) {
        AssetAsyncLoader* loader = processingAssetAsyncLoader[i];
        loader->Update();
        if (loader->IsDone()) finished_.push_back(i);
    }
    EraseAt(processingAssetAsyncLoader, finished_);
}

}  // namespace thimbra
