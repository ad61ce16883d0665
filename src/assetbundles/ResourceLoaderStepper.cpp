#include "src/assetbundles/ResourceLoaderStepper.h"

#include "src/assetbundles/AssetAsyncLoader.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/ResourceRequestQueue.h"
#include "src/assetbundles/ResourceWebRequester.h"

namespace thimbra {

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

void ResourceLoaderStepper::StepBundleLoaders() {
    for (std::size_t i = processingAssetBundleAsyncLoader.size(); i-- > 0;) {
        AssetBundleAsyncLoader* loader = processingAssetBundleAsyncLoader[i];
        loader->Update();
        if (!loader->IsDone()) continue;
        listener_.OnBundleLoadFinished(loader->assetbundleName);
        processingAssetBundleAsyncLoader.erase(processingAssetBundleAsyncLoader.begin() +
                                               static_cast<std::ptrdiff_t>(i));
    }
}

void ResourceLoaderStepper::StepAssetLoaders() {
    for (std::size_t i = processingAssetAsyncLoader.size(); i-- > 0;) {
        AssetAsyncLoader* loader = processingAssetAsyncLoader[i];
        loader->Update();
        if (loader->IsDone()) {
            processingAssetAsyncLoader.erase(processingAssetAsyncLoader.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace thimbra
