#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "src/assetbundles/AssetBundleCache.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/assetbundles/Manifest.h"
#include "src/assetbundles/ResourceLoaderStepper.h"
#include "src/assetbundles/ResourceRequestQueue.h"
#include "src/base/MonoSingleton.h"

namespace eng {
class Asset;
class AssetBundle;
}  // namespace eng

namespace thimbra {

class BaseAssetAsyncLoader;
class BaseAssetBundleAsyncLoader;
class ResourceWebRequester;

// The single owner of loaded bundles and assets. It reads the manifest and the asset-path map, loads an asset
// by package path together with its bundle and every bundle that one depends on, caches bundles and assets,
// counts references to bundles and unloads a bundle when nothing holds it (unless it is resident: shared
// dependencies and bundles made resident on purpose), and runs every file and web request through one queue
// with at most MAX_ASSETBUNDLE_CREATE_NUM in flight. A singleton component stepped once per frame; main thread
// only. Operations it returns are disposed of by their callers (see each operation).
//
// The façade over three pieces: the caches (AssetBundleCache), the request queue (ResourceRequestQueue) and the
// per-frame stepper (ResourceLoaderStepper). Scripts may patch most operations here; those that build on
// others (loading, unloading, what a finished request or load releases) call them through the façade rather
// than the pieces, so a patch of one is seen by all of its native callers.
class AssetBundleManager final : public MonoSingleton<AssetBundleManager>, private ResourceLoaderStepper::Listener {
public:
    static constexpr int MAX_ASSETBUNDLE_CREATE_NUM = 5;
    static constexpr const char* ManifestBundleName = "AssetBundles";

    // ----- set-up -----
    // Reads the manifest and the map (from the persistent root where a copy exists) and marks every bundle that
    // another bundle depends on resident. Await it: `co_await manager.Initialize();`.
    eng::Routine Initialize();
    // Waits until no request or loader is running, then unloads every bundle (keeping the assets made from
    // them) and clears the caches, counts and resident set. The manifest and map stay until Initialize.
    eng::Routine Cleanup();

    Manifest& curManifest() { return manifest; }
    AssetsPathMapping& PathMapping() { return assetsPathMapping; }
    // The resource server's base address (ending with "/"); downloads need it.
    const std::string& DownloadUrl() const { return downloadUrl_; }
    void SetDownloadUrl(std::string url) { downloadUrl_ = std::move(url); }
    // Requests in flight or loaders running (queued requests do not count).
    bool IsProcessRunning() const;
    // The requests in flight (at most MAX_ASSETBUNDLE_CREATE_NUM) and those waiting for a slot, oldest first.
    const std::vector<ResourceWebRequester*>& InFlightRequests() const { return requests_.InFlight(); }
    const std::deque<ResourceWebRequester*>& QueuedRequests() const { return requests_.Queued(); }
    void SetAssetBundleResident(const std::string& assetbundleName, bool resident);
    bool IsAssetBundleResident(std::string_view assebundleName) const;

    // ----- caches -----
    bool IsAssetBundleLoaded(std::string_view assetbundleName) const;
    // What IsAssetBundleLoaded answers for the name, kept up to date at a fixed address for as long as the
    // manager lives; null while a script has patched IsAssetBundleLoaded, which must then be asked each time.
    const bool* LoadedFlag(std::string_view assetbundleName);
    // IsAssetBundleLoaded(assetbundleName), read from the name's flag while no script has patched it.
    bool IsAssetBundleLoadedAt(std::string_view assetbundleName, const bool* loadedFlag) const;
    std::shared_ptr<eng::AssetBundle> GetAssetBundleCache(std::string_view assetbundleName) const;
    void AddAssetBundleCache(const std::string& assetbundleName, std::shared_ptr<eng::AssetBundle> assetbundle);
    void RemoveAssetBundleCache(std::string_view assetbundleName);
    bool IsAssetLoaded(std::string_view assetName) const;
    // Null when not cached (or cached as missing).
    std::shared_ptr<eng::Asset> GetAssetCache(std::string_view assetName) const;
    void AddAssetCache(const std::string& assetName, std::shared_ptr<eng::Asset> asset);
    void ClearAssetsCacheByName(std::string_view assetName);
    void ClearAssetsCache();
    // Caches the assets the map lists for a loaded bundle (only those ending with `postfix`, when given) that
    // are not cached yet; an asset the bundle lacks is cached as null.
    void AddAssetbundleAssetsCache(std::string_view assetbundleName, std::string_view postfix);
    // The queued or in-flight request under that key, or null.
    ResourceWebRequester* GetAssetBundleAsyncCreator(std::string_view assetbundleName) const;
    int GetReferenceCount(std::string_view assetbundleName) const;
    int IncreaseReferenceCount(const std::string& assetbundleName);
    // -1 for a name without a count; a count that falls to 0 is removed.
    int DecreaseReferenceCount(const std::string& assetbundleName);

    // ----- loading and requests -----
    // Null (with "No assetbundle at asset path :" logged) for a path the map does not list. The asset is found
    // by its path alone; `assetType` documents what the caller expects. The caller disposes of the loader.
    BaseAssetAsyncLoader* LoadAssetAsync(std::string_view assetPath, std::string_view assetType = {});
    // Loads the bundle and its dependencies; the caller (or an asset loader waiting on it) disposes of it.
    BaseAssetBundleAsyncLoader* LoadAssetBundleAsync(const std::string& assetbundleName);
    // Queues a request that fills the bundle cache, unless the bundle is loaded or already requested.
    bool CreateAssetBundleAsync(const std::string& assetbundleName);
    // A raw local file of a bundle root (the installed root only, or by the persistent-first lookup rule).
    ResourceWebRequester* RequestAssetFileAsync(const std::string& filePath, bool streamingAssetsOnly = false);
    // A local bundle by the lookup rule, decoded, owned by the caller.
    ResourceWebRequester* RequestAssetBundleAsync(const std::string& assetbundleName);
    // DownloadUrl() + filePath. Null (with an error logged) before the download address is set, and for a file
    // path that could leave the server folder.
    ResourceWebRequester* DownloadAssetFileAsync(const std::string& filePath, bool ab = false);
    ResourceWebRequester* DownloadAssetBundleAsync(const std::string& filePath);
    ResourceWebRequester* DownloadWebResourceAsync(const std::string& url, int timeout = 0);
    // As AssetsPathMapping::MapAssetPath.
    [[nodiscard]] bool MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                    std::optional<std::string>& assetName) const;

    // ----- unloading -----
    bool UnloadAssetBundle(const std::string& assetbundleName, bool unloadResident, bool unloadAllLoadedObjects,
                           bool unloadDependencies);
    // False (changing nothing) while the bundle is referenced; otherwise unloads it even if it is resident.
    bool UnloadUnusedAssetBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects,
                                 bool unloadDependencies);
    // Unloads, in repeated passes, every loaded bundle without references, resident ones included (the
    // non-resident ones are unloaded as soon as their count falls to 0 anyway); returns how many. The
    // bundles keep their resident mark for when they are loaded again.
    int UnloadAllUnusedResidentAssetBundles(bool unloadAllLoadedObjects, bool unloadDependencies);

    void OnFrame() override;
    // Starts the requests queued during this frame's steps and routines, so their transfers run before the
    // next frame instead of waiting for it.
    void OnLateFrame() override;

private:
    void OnCacheRequestFinished(ResourceWebRequester& requester) override;
    void OnBundleLoadFinished(const std::string& assetbundleName) override;
    void ReleaseBundleReference(const std::string& assetbundleName);
    void ReadManifest(const ResourceWebRequester& request);
    void ReadPathMapping(const ResourceWebRequester& request);
    void MarkSharedDependenciesResident();

    Manifest manifest;
    AssetsPathMapping assetsPathMapping;
    AssetBundleCache cache_;
    ResourceRequestQueue requests_{MAX_ASSETBUNDLE_CREATE_NUM};
    ResourceLoaderStepper stepper_{requests_, *this};
    std::string downloadUrl_;
};

}  // namespace thimbra
