#include "src/assetbundles/ResourceLoaderStepper.h"

#include "src/assetbundles/AssetAsyncLoader.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/ResourceRequestQueue.h"
#include "src/assetbundles/ResourceWebRequester.h"

namespace thimbra {

void ResourceLoaderStepper::FailBundleLoads(std::string_view assetbundleName) {
    for (AssetBundleAsyncLoader* loader : prosessingAssetBundleAsyncLoader) {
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
    for (std::size_t i = prosessingAssetBundleAsyncLoader.size(); i-- > 0;) {
        AssetBundleAsyncLoader* loader = prosessingAssetBundleAsyncLoader[i];
        loader->Update();
        if (!loader->IsDone()) continue;
        listener_.OnBundleLoadFinished(loader->assetbundleName);
        prosessingAssetBundleAsyncLoader.erase(prosessingAssetBundleAsyncLoader.begin() +
                                               static_cast<std::ptrdiff_t>(i));
    }
}

void ResourceLoaderStepper::StepAssetLoaders() {
    for (std::size_t i = prosessingAssetAsyncLoader.size(); i-- > 0;) {
        AssetAsyncLoader* loader = prosessingAssetAsyncLoader[i];
        loader->Update();
        if (loader->IsDone()) {
            prosessingAssetAsyncLoader.erase(prosessingAssetAsyncLoader.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace thimbra
