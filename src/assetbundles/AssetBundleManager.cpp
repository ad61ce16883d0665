/*
 * Maps asset paths to bundles, queues requests for them, caches what arrives and unloads bundles
 * whose reference count has run out. LoadAssetAsync maps a path and, for an asset not yet cached,
 * starts a bundle load, which takes references and queues requests. A finished request and a
 * finished load each give a reference back, and the release that brings the count to 0 unloads the
 * bundle unless it is resident. Initialize has to read the manifest and the path map before the
 * native mapping can find anything.
 */
#include "src/assetbundles/AssetBundleManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "src/assetbundles/AssetAsyncLoader.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

// The strings are the names a slot is known by, and some are spelled unlike the C++ method, such
// as IsProsessRunning and GetAssetBundleAsyncCreater. Changing one would cut off a patch made
// under that name.
const eng::bind::PatchSlot kPatchInitialize("AssetBundleManager", "Initialize");
const eng::bind::PatchSlot kPatchCleanup("AssetBundleManager", "Cleanup");
const eng::bind::PatchSlot kPatchIsProcessRunning("AssetBundleManager", "IsProsessRunning");
const eng::bind::PatchSlot kPatchSetAssetBundleResident("AssetBundleManager", "SetAssetBundleResident");
const eng::bind::PatchSlot kPatchIsAssetBundleResident("AssetBundleManager", "IsAssetBundleResident");
const eng::bind::PatchSlot kPatchIsAssetBundleLoaded("AssetBundleManager", "IsAssetBundleLoaded");
const eng::bind::PatchSlot kPatchAddAssetBundleCache("AssetBundleManager", "AddAssetBundleCache");
const eng::bind::PatchSlot kPatchRemoveAssetBundleCache("AssetBundleManager", "RemoveAssetBundleCache");
const eng::bind::PatchSlot kPatchIsAssetLoaded("AssetBundleManager", "IsAssetLoaded");
const eng::bind::PatchSlot kPatchAddAssetCache("AssetBundleManager", "AddAssetCache");
const eng::bind::PatchSlot kPatchClearAssetsCacheByName("AssetBundleManager", "ClearAssetsCacheByName");
const eng::bind::PatchSlot kPatchClearAssetsCache("AssetBundleManager", "ClearAssetsCache");
const eng::bind::PatchSlot kPatchAddAssetbundleAssetsCache("AssetBundleManager", "AddAssetbundleAssetsCache");
const eng::bind::PatchSlot kPatchGetAssetBundleAsyncCreator("AssetBundleManager", "GetAssetBundleAsyncCreater");
const eng::bind::PatchSlot kPatchGetReferenceCount("AssetBundleManager", "GetReferenceCount");
const eng::bind::PatchSlot kPatchIncreaseReferenceCount("AssetBundleManager", "IncreaseReferenceCount");
const eng::bind::PatchSlot kPatchDecreaseReferenceCount("AssetBundleManager", "DecreaseReferenceCount");
const eng::bind::PatchSlot kPatchLoadAssetAsync("AssetBundleManager", "LoadAssetAsync");
const eng::bind::PatchSlot kPatchLoadAssetBundleAsync("AssetBundleManager", "LoadAssetBundleAsync");
const eng::bind::PatchSlot kPatchCreateAssetBundleAsync("AssetBundleManager", "CreateAssetBundleAsync");
const eng::bind::PatchSlot kPatchRequestAssetFileAsync("AssetBundleManager", "RequestAssetFileAsync");
const eng::bind::PatchSlot kPatchRequestAssetBundleAsync("AssetBundleManager", "RequestAssetBundleAsync");
const eng::bind::PatchSlot kPatchDownloadAssetFileAsync("AssetBundleManager", "DownloadAssetFileAsync");
const eng::bind::PatchSlot kPatchDownloadAssetBundleAsync("AssetBundleManager", "DownloadAssetBundleAsync");
const eng::bind::PatchSlot kPatchDownloadWebResourceAsync("AssetBundleManager", "DownloadWebResourceAsync");
const eng::bind::PatchSlot kPatchMapAssetPath("AssetBundleManager", "MapAssetPath");
const eng::bind::PatchSlot kPatchUnloadAssetBundle("AssetBundleManager", "UnloadAssetBundle");
const eng::bind::PatchSlot kPatchUnloadUnusedAssetBundle("AssetBundleManager", "UnloadUnusedAssetBundle");
const eng::bind::PatchSlot kPatchUnloadAllUnusedResidentAssetBundles("AssetBundleManager", "UnloadAllUnusedResidentAssetBundles");
const eng::bind::PatchSlot kPatchOnFrame("AssetBundleManager", "OnFrame");

}  // namespace

// ----- set-up -----

eng::Routine AssetBundleManager::Initialize() {
    if (kPatchInitialize.Run(this)) co_return;
    // Both start empty, so a second Initialize does not build on what an earlier one read.
    manifest = Manifest();
    assetsPathMapping = AssetsPathMapping();
    // Both requests are queued before the first wait, so the map's request is not held up until
    // the manifest is read. They bypass the bundle cache and take no reference, which is why the
    // bundles are unloaded and the requests disposed of by hand in this set-up.
    ResourceWebRequester* manifestRequest = RequestAssetBundleAsync(manifest.AssetbundleName);
    ResourceWebRequester* mapRequest = RequestAssetBundleAsync(assetsPathMapping.AssetbundleName);

    co_await *manifestRequest;
    ReadManifest(*manifestRequest);
    manifestRequest->Dispose();

    co_await *mapRequest;
    ReadPathMapping(*mapRequest);
    mapRequest->Dispose();

    MarkSharedDependenciesResident();
}

void AssetBundleManager::ReadManifest(const ResourceWebRequester& request) {
    std::shared_ptr<eng::AssetBundle> bundle = request.assetbundle();
    manifest.LoadFromAssetbundle(bundle.get());
    // The manifest object stays loaded; the bundle that carried it is not needed again.
    if (bundle) bundle->Unload(false);
}

void AssetBundleManager::ReadPathMapping(const ResourceWebRequester& request) {
    std::shared_ptr<eng::AssetBundle> bundle = request.assetbundle();
    // Without the bundle the mapping stays empty, and the native MapAssetPath then has nothing to
    // find.
    if (!bundle) return;
    std::string error;
    if (auto map = bundle->LoadAsset<eng::TextAsset>(assetsPathMapping.AssetName, &error)) {
        assetsPathMapping.Initialize(map->Text());
    } else {
        Logger::LogError("AssetsMap missing from {0}: {1}", bundle->Name(), error);
    }
    // The map is parsed into plain text tables, so nothing loaded from the bundle is needed any more.
    bundle->Unload(true);
}

// Marks the bundles that should outlast a count of 0. ReleaseBundleReference spares residents, so
// a shared bundle is not unloaded and fetched again between two loads that need it. The manifest
// must have been read before this runs.
void AssetBundleManager::MarkSharedDependenciesResident() {
    // A bundle is shared when another bundle depends on it: one pass over every bundle's dependencies.
    const std::vector<std::string> names = manifest.GetAllAssetBundleNames();
    std::unordered_set<std::string> shared;
    for (const std::string& other : names) {
        if (other.empty()) continue;
        for (std::string& dependency : manifest.GetAllDependencies(other)) {
            // One dependent is enough: if only "ui" depends on "font", "font" is shared. A bundle
            // that lists itself does not count.
            if (dependency != other) shared.insert(std::move(dependency));
        }
    }
    for (const std::string& candidate : names) {
        if (!candidate.empty() && shared.contains(candidate)) SetAssetBundleResident(candidate, true);
    }
}

eng::Routine AssetBundleManager::Cleanup() {
    if (kPatchCleanup.Run(this)) co_return;
    // A request or load still running could put bundles and assets back into the caches after they
    // were emptied, so both kinds must have ended first.
    co_await eng::Until{[this] { return !IsProcessRunning(); }};
    ClearAssetsCache();
    // Ignores reference counts and residency, and drops both. Initialize has to run again before
    // shared bundles are marked resident once more.
    cache_.ReleaseBundles();
}

bool AssetBundleManager::IsProcessRunning() const {
    if (auto patched = kPatchIsProcessRunning.Run<bool>(this)) return *patched;
    return requests_.HasInFlight() || stepper_.HasRunningLoaders();
}

void AssetBundleManager::SetAssetBundleResident(const std::string& assetbundleName, bool resident) {
    if (kPatchSetAssetBundleResident.Run(this, assetbundleName, resident)) return;
    cache_.SetResident(assetbundleName, resident);
}

bool AssetBundleManager::IsAssetBundleResident(std::string_view assebundleName) const {
    if (auto patched = kPatchIsAssetBundleResident.Run<bool>(this, assebundleName)) return *patched;
    return cache_.IsResident(assebundleName);
}

// ----- caches -----

bool AssetBundleManager::IsAssetBundleLoaded(std::string_view assetbundleName) const {
    if (auto patched = kPatchIsAssetBundleLoaded.Run<bool>(this, assetbundleName)) return *patched;
    return cache_.IsBundleLoaded(assetbundleName);
}

// Null while IsAssetBundleLoaded is patched, which sends the caller through the patch instead of
// to the cache's own state.
const bool* AssetBundleManager::LoadedFlag(std::string_view assetbundleName) {
    if (kPatchIsAssetBundleLoaded.IsInstalled()) return nullptr;
    return &cache_.LoadedFlag(assetbundleName);
}

bool AssetBundleManager::IsAssetBundleLoadedAt(std::string_view assetbundleName, const bool* loadedFlag) const {
    // Tested again here because a patch may be installed after the flag was handed out.
    if (loadedFlag && !kPatchIsAssetBundleLoaded.IsInstalled()) return *loadedFlag;
    return IsAssetBundleLoaded(assetbundleName);
}

std::shared_ptr<eng::AssetBundle> AssetBundleManager::GetAssetBundleCache(std::string_view assetbundleName) const {
    return cache_.GetBundle(assetbundleName);
}

void AssetBundleManager::AddAssetBundleCache(const std::string& assetbundleName,
                                             std::shared_ptr<eng::AssetBundle> assetbundle) {
    if (kPatchAddAssetBundleCache.Run(this, assetbundleName)) return;
    cache_.AddBundle(assetbundleName, std::move(assetbundle));
}

void AssetBundleManager::RemoveAssetBundleCache(std::string_view assetbundleName) {
    if (kPatchRemoveAssetBundleCache.Run(this, assetbundleName)) return;
    cache_.RemoveBundle(assetbundleName);
}

bool AssetBundleManager::IsAssetLoaded(std::string_view assetName) const {
    if (auto patched = kPatchIsAssetLoaded.Run<bool>(this, assetName)) return *patched;
    return cache_.IsAssetLoaded(assetName);
}

std::shared_ptr<eng::Asset> AssetBundleManager::GetAssetCache(std::string_view assetName) const {
    return cache_.GetAsset(assetName);
}

void AssetBundleManager::AddAssetCache(const std::string& assetName, std::shared_ptr<eng::Asset> asset) {
    if (kPatchAddAssetCache.Run(this, assetName)) return;
    cache_.AddAsset(assetName, std::move(asset));
}

void AssetBundleManager::ClearAssetsCacheByName(std::string_view assetName) {
    if (kPatchClearAssetsCacheByName.Run(this, assetName)) return;
    cache_.RemoveAsset(assetName);
}

void AssetBundleManager::ClearAssetsCache() {
    if (kPatchClearAssetsCache.Run(this)) return;
    cache_.ClearAssets();
}

// Loads the mapped assets of a loaded bundle into the asset cache, so that they can be served
// after the bundle itself is gone. An asset already cached is kept as it is. An empty postfix
// filters nothing; with ".prefab", "UI/Main.prefab" is loaded and "UI/Main.png" is passed over.
void AssetBundleManager::AddAssetbundleAssetsCache(std::string_view assetbundleName, std::string_view postfix) {
    if (kPatchAddAssetbundleAssetsCache.Run(this, assetbundleName, postfix)) return;
    const std::shared_ptr<eng::AssetBundle> bundle = GetAssetBundleCache(assetbundleName);
    if (!bundle) {
        Logger::LogError("Try to add assets cache from unloaded assetbundle : {0}", assetbundleName);
        return;
    }
    for (const std::string& assetPath : assetsPathMapping.GetAllAssetNames(assetbundleName)) {
        if (IsAssetLoaded(assetPath) || (!postfix.empty() && !assetPath.ends_with(postfix))) continue;
        // The asset cache is keyed by package path but the bundle's entries by project path, so
        // the converted path serves for the search only.
        const std::string projectPath = AssetBundleUtility::PackagePathToAssetsPath(assetPath);
        std::shared_ptr<eng::Asset> asset;
        if (const eng::BundleEntry* entry = bundle->Data() ? bundle->Data()->Find(projectPath) : nullptr) {
            std::string error;
            asset = bundle->LoadEntry(*entry, &error);
            if (!asset) Logger::LogError("Load asset failed : {0}", error);
        }
        // Reached with null as well, for an entry that is absent or failed to load. The path then
        // counts as loaded, so later requests finish at once with null instead of loading the
        // bundle again, until the entry is cleared from the cache.
        AddAssetCache(assetPath, std::move(asset));
    }
}

ResourceWebRequester* AssetBundleManager::GetAssetBundleAsyncCreator(std::string_view assetbundleName) const {
    if (auto patched = kPatchGetAssetBundleAsyncCreator.Run<ResourceWebRequester*>(this, assetbundleName)) return *patched;
    return requests_.Find(assetbundleName);
}

int AssetBundleManager::GetReferenceCount(std::string_view assetbundleName) const {
    if (auto patched = kPatchGetReferenceCount.Run<int>(this, assetbundleName)) return *patched;
    return cache_.ReferenceCount(assetbundleName);
}

int AssetBundleManager::IncreaseReferenceCount(const std::string& assetbundleName) {
    if (auto patched = kPatchIncreaseReferenceCount.Run<int>(this, assetbundleName)) return *patched;
    return cache_.IncreaseReferenceCount(assetbundleName);
}

int AssetBundleManager::DecreaseReferenceCount(const std::string& assetbundleName) {
    if (auto patched = kPatchDecreaseReferenceCount.Run<int>(this, assetbundleName)) return *patched;
    // Counted down from GetReferenceCount, so a patched count is what is counted down.
    const int count = GetReferenceCount(assetbundleName) - 1;
    // At 0 or below the entry is removed. For a name without a count the result is -1, yet it
    // reads 0 afterwards, so callers test for <= 0 and surplus releases do not add up.
    cache_.SetReferenceCount(assetbundleName, count);
    return count;
}

// ----- loading and requests -----

BaseAssetAsyncLoader* AssetBundleManager::LoadAssetAsync(std::string_view assetPath, std::string_view /*assetType*/) {
    if (auto patched = kPatchLoadAssetAsync.Run<BaseAssetAsyncLoader*>(this, assetPath)) return *patched;
    std::optional<std::string> bundleName;
    std::optional<std::string> assetName;
    // A patched map may answer true without naming the bundle and asset: that is no asset either.
    if (!MapAssetPath(assetPath, bundleName, assetName) || !bundleName || !assetName) {
        Logger::LogError("No assetbundle at asset path :{0}", assetPath);
        return nullptr;
    }
    AssetAsyncLoader* loader = AssetAsyncLoader::Get();
    stepper_.Track(loader);
    // An asset cached as missing takes this branch too and gives a finished loader whose asset is
    // null.
    if (IsAssetLoaded(*assetName)) {
        std::shared_ptr<eng::Asset> cached = GetAssetCache(*assetName);
        loader->Init(std::move(*assetName), std::move(cached));
    } else {
        BaseAssetBundleAsyncLoader* bundleLoader = LoadAssetBundleAsync(*bundleName);
        loader->Init(std::move(*assetName), bundleLoader);
    }
    return loader;
}

// A load holds one reference on the bundle and one on each dependency, besides the one a new
// request holds. A bundle at 0 that is not yet requested goes to 1 with its request and to 2 with
// the load. It falls to 1 when the request ends and to 0 when the load ends, and may then be
// unloaded.
BaseAssetBundleAsyncLoader* AssetBundleManager::LoadAssetBundleAsync(const std::string& assetbundleName) {
    if (auto patched = kPatchLoadAssetBundleAsync.Run<BaseAssetBundleAsyncLoader*>(this, assetbundleName)) return *patched;
    AssetBundleAsyncLoader* loader = AssetBundleAsyncLoader::Get();
    stepper_.Track(loader);
    std::vector<std::string> dependencies;
    // Without a manifest the bundle is loaded alone, since its dependencies are not known.
    if (manifest.IsLoaded()) {
        dependencies = manifest.GetAllDependencies(assetbundleName);
        std::erase_if(dependencies, [&](const std::string& dependency) {
            return dependency.empty() || dependency == assetbundleName;
        });
        for (const std::string& dependency : dependencies) {
            CreateAssetBundleAsync(dependency);
            // Not given back when the load ends: the dependency stays referenced until
            // UnloadAssetBundle drops the bundle that needs it and counts the dependency down.
            IncreaseReferenceCount(dependency);
        }
    }
    // Moves the dependency names away, so the loop above must have run already.
    loader->Init(assetbundleName, std::move(dependencies));
    CreateAssetBundleAsync(assetbundleName);
    IncreaseReferenceCount(assetbundleName);
    return loader;
}

// Queues a request only for a bundle that is neither loaded nor requested, and tells whether it
// did. On false no reference is taken, so each one taken here belongs to a request whose end, in
// OnCacheRequestFinished, gives it back.
bool AssetBundleManager::CreateAssetBundleAsync(const std::string& assetbundleName) {
    if (auto patched = kPatchCreateAssetBundleAsync.Run<bool>(this, assetbundleName)) return *patched;
    if (IsAssetBundleLoaded(assetbundleName) || requests_.IsRequested(assetbundleName)) return false;
    requests_.Enqueue(assetbundleName, AssetBundleUtility::GetAssetBundleFileUrl(assetbundleName), false, true, 0);
    IncreaseReferenceCount(assetbundleName);
    return true;
}

// With streamingAssetsOnly the path is looked up under the streaming assets alone, otherwise in
// the way a bundle's URL is found. No reference is taken.
ResourceWebRequester* AssetBundleManager::RequestAssetFileAsync(const std::string& filePath, bool streamingAssetsOnly) {
    if (auto patched = kPatchRequestAssetFileAsync.Run<ResourceWebRequester*>(this, filePath, streamingAssetsOnly)) return *patched;
    const std::string url = streamingAssetsOnly ? AssetBundleUtility::GetStreamingAssetsFilePath(filePath)
                                                : AssetBundleUtility::GetAssetBundleFileUrl(filePath);
    return requests_.Enqueue(filePath, url, true, false, 0);
}

ResourceWebRequester* AssetBundleManager::RequestAssetBundleAsync(const std::string& assetbundleName) {
    if (auto patched = kPatchRequestAssetBundleAsync.Run<ResourceWebRequester*>(this, assetbundleName)) return *patched;
    return requests_.Enqueue(assetbundleName, AssetBundleUtility::GetAssetBundleFileUrl(assetbundleName), true, true, 0);
}

ResourceWebRequester* AssetBundleManager::DownloadAssetFileAsync(const std::string& filePath, bool ab) {
    if (auto patched = kPatchDownloadAssetFileAsync.Run<ResourceWebRequester*>(this, filePath, ab)) return *patched;
    if (downloadUrl_.empty()) {
        Logger::LogError("You should set download url first!!!");
        return nullptr;
    }
    // The name is appended to the server address, so one that climbs out of the folder, such as
    // "../other", has to be stopped before the two are joined.
    if (!AssetBundleUtility::IsNameInsideRoot(filePath)) {
        Logger::LogError("Refused a download name that reaches outside the server folder: {0}", filePath);
        return nullptr;
    }
    // A plain join without a separator: "res/" and "a.txt" give "res/a.txt", while "res" and
    // "a.txt" would give "resa.txt".
    return requests_.Enqueue(filePath, downloadUrl_ + filePath, true, ab, 0);
}

ResourceWebRequester* AssetBundleManager::DownloadAssetBundleAsync(const std::string& filePath) {
    if (auto patched = kPatchDownloadAssetBundleAsync.Run<ResourceWebRequester*>(this, filePath)) return *patched;
    return DownloadAssetFileAsync(filePath, false);
}

ResourceWebRequester* AssetBundleManager::DownloadWebResourceAsync(const std::string& url, int timeout) {
    if (auto patched = kPatchDownloadWebResourceAsync.Run<ResourceWebRequester*>(this, url, timeout)) return *patched;
    // The URL doubles as the request's name, and downloadUrl_ plays no part.
    return requests_.Enqueue(url, url, true, false, timeout);
}

bool AssetBundleManager::MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                      std::optional<std::string>& assetName) const {
    // Cleared first, so values left from an earlier call cannot pass for an answer when a patch
    // sets neither. LoadAssetAsync relies on this when it tests both.
    assetbundleName.reset();
    assetName.reset();
    if (auto patched = kPatchMapAssetPath.Run<bool>(this, assetPath, eng::bind::Out(assetbundleName),
                                                    eng::bind::Out(assetName))) {
        return *patched;
    }
    return assetsPathMapping.MapAssetPath(assetPath, assetbundleName, assetName);
}

// ----- unloading -----

bool AssetBundleManager::UnloadAssetBundle(const std::string& assetbundleName, bool unloadResident,
                                           bool unloadAllLoadedObjects, bool unloadDependencies) {
    if (auto patched = kPatchUnloadAssetBundle.Run<bool>(this, assetbundleName, unloadResident, unloadAllLoadedObjects, unloadDependencies)) return *patched;
    // While a reference or a spared resident mark holds the bundle, nothing changes and its
    // dependencies keep their references too. A result of true means that nothing held it back,
    // even if no bundle was loaded under the name.
    if (GetReferenceCount(assetbundleName) > 0) return false;
    if (IsAssetBundleResident(assetbundleName) && !unloadResident) return false;
    if (std::shared_ptr<eng::AssetBundle> bundle = GetAssetBundleCache(assetbundleName)) {
        bundle->Unload(unloadAllLoadedObjects);
    }
    RemoveAssetBundleCache(assetbundleName);
    if (!unloadDependencies || !manifest.IsLoaded()) return true;
    // Gives back one reference for each name in the list that LoadAssetBundleAsync counted up,
    // with the same exclusions. Passing false below keeps a dependency from counting down its own
    // list in turn.
    for (const std::string& dependency : manifest.GetAllDependencies(assetbundleName)) {
        if (dependency.empty() || dependency == assetbundleName) continue;
        if (DecreaseReferenceCount(dependency) <= 0) {
            UnloadAssetBundle(dependency, unloadResident, unloadAllLoadedObjects, false);
        }
    }
    return true;
}

bool AssetBundleManager::UnloadUnusedAssetBundle(const std::string& assetbundleName, bool unloadAllLoadedObjects,
                                                 bool unloadDependencies) {
    if (auto patched = kPatchUnloadUnusedAssetBundle.Run<bool>(this, assetbundleName, unloadAllLoadedObjects, unloadDependencies)) return *patched;
    // Residents are not spared in the call below, so the reference count alone decides.
    if (GetReferenceCount(assetbundleName) > 0) return false;
    return UnloadAssetBundle(assetbundleName, true, unloadAllLoadedObjects, unloadDependencies);
}

int AssetBundleManager::UnloadAllUnusedResidentAssetBundles(bool unloadAllLoadedObjects, bool unloadDependencies) {
    if (auto patched = kPatchUnloadAllUnusedResidentAssetBundles.Run<int>(this, unloadAllLoadedObjects, unloadDependencies)) return *patched;
    int unloaded = 0;
    std::vector<std::string> unused;
    // Repeats until a pass finds no loaded bundle at 0 or below, so one that loses its last
    // reference during a pass is still picked up. The names are gathered before any unloading,
    // because unloading changes both the cache and the counts.
    do {
        unused.clear();
        for (const std::string& name : cache_.LoadedBundleNames()) {
            if (GetReferenceCount(name) <= 0) unused.push_back(name);
        }
        for (const std::string& name : unused) {
            // Counts the calls made here, not the dependencies unloaded inside them: if "a" at 0
            // needs "b" at 1 and dependencies are unloaded too, both go and the result is 1.
            if (UnloadAssetBundle(name, true, unloadAllLoadedObjects, unloadDependencies)) ++unloaded;
        }
    } while (!unused.empty());
    return unloaded;
}

// ----- per-frame step -----

void AssetBundleManager::OnFrame() {
    if (kPatchOnFrame.Run(this)) return;
    stepper_.Step();
}

void AssetBundleManager::OnLateFrame() {
    // Requests queued after the frame step (by another component's step or a routine) start this frame. A
    // script that replaced the frame step runs the queue itself.
    if (kPatchOnFrame.IsInstalled()) return;
    requests_.StartQueued();
}

// Ends a request queued by CreateAssetBundleAsync. The bundle is cached before the reference is
// released, because the release may bring the count to 0 and unload it again: a bundle requested
// without a load goes at once unless it is resident or referenced elsewhere.
void AssetBundleManager::OnCacheRequestFinished(ResourceWebRequester& requester) {
    const std::string name = requester.assetbundleName;
    if (std::shared_ptr<eng::AssetBundle> bundle = requester.assetbundle()) {
        AddAssetBundleCache(name, std::move(bundle));
    } else {
        // No usable bundle (the requester has logged why). Caching nothing keeps the name loadable later; the
        // loaders waiting for it end now rather than wait for a bundle that will not come.
        stepper_.FailBundleLoads(name);
    }
    // The reference the request took when it was queued.
    ReleaseBundleReference(name);
    requester.Dispose();
}

void AssetBundleManager::OnBundleLoadFinished(const std::string& assetbundleName) {
    // The reference the load took; its assets are cached by now, so a leaf bundle may go.
    ReleaseBundleReference(assetbundleName);
}

void AssetBundleManager::ReleaseBundleReference(const std::string& assetbundleName) {
    // Spares residents, keeps assets already loaded from the bundle alive and counts its
    // dependencies down. A resident spared here stays cached at 0, where
    // UnloadAllUnusedResidentAssetBundles can collect it.
    if (DecreaseReferenceCount(assetbundleName) <= 0) UnloadAssetBundle(assetbundleName, false, false, true);
}

}  // namespace thimbra
