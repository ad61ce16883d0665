/*
 * Waits for a set of bundles by polling. Init lists the names not yet loaded, paired with pointers
 * to the manager's loaded flags, and Update strikes off those that have arrived. Once the list is
 * empty, the load opens the scene of a scene bundle and has the bundle's assets cached. A failed
 * request also strikes its name off but marks the load as failed, so it ends with neither. The
 * requests themselves are queued by the manager; this code only watches them.
 */
#include "src/assetbundles/AssetBundleAsyncLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("AssetBundleAsyncLoader", "Init");
const eng::bind::PatchSlot kPatchUpdate("AssetBundleAsyncLoader", "Update");
const eng::bind::PatchSlot kPatchOnBundleRequestFailed("AssetBundleAsyncLoader", "OnBundleRequestFailed");
const eng::bind::PatchSlot kPatchProgress("AssetBundleAsyncLoader", "Progress");
const eng::bind::PatchSlot kPatchDispose("AssetBundleAsyncLoader", "Dispose");

}  // namespace

void AssetBundleAsyncLoader::Init(std::string name, std::vector<std::string> dependances) {
    if (kPatchInit.Run(this, name, dependances)) return;
    AssetBundleManager& manager = AssetBundleManager::Instance();
    isOver = false;
    failed_ = false;
    sceneLoadStarted_ = false;
    waitingList.clear();
    waitingFlags_.clear();
    flagsOwner_ = manager.Id();
    assetbundleName = std::move(name);
    assetbundle = manager.GetAssetBundleCache(assetbundleName);
    if (!assetbundle) Await(manager, assetbundleName);
    // The names awaited move over from the list, which is the loader's own.
    for (std::string& dependency : dependances) {
        if (!manager.IsAssetBundleLoaded(dependency)) Await(manager, std::move(dependency));
    }
    waitingCount = static_cast<int>(waitingList.size());
}

void AssetBundleAsyncLoader::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (isOver) return;
    AssetBundleManager& manager = AssetBundleManager::Instance();
    // A flag pointer is used only while it still pairs with its name and comes from the current
    // manager. Otherwise the check goes by name, since a pointer from another manager could be
    // dangling.
    const bool flagsValid = waitingFlags_.size() == waitingList.size() && flagsOwner_ == manager.Id();
    // Walked from the back, so erasing an entry does not shift those still to be visited.
    for (std::size_t i = waitingList.size(); i-- > 0;) {
        const bool* flag = flagsValid ? waitingFlags_[i] : nullptr;
        if (!manager.IsAssetBundleLoadedAt(waitingList[i], flag)) continue;
        if (waitingList[i] == assetbundleName) assetbundle = manager.GetAssetBundleCache(assetbundleName);
        RemoveWaiting(i);
    }
    // A failed load waits here too, until its other names have arrived or failed.
    if (!waitingList.empty()) return;
    if (failed_) {
        // The failed request has logged why; the load ends without a bundle and caches nothing.
        assetbundle.reset();
        isOver = true;
        return;
    }
    // The step that opens a scene stops here, so the load is done on a later step at the earliest.
    if (StepSceneLoad()) return;
    isOver = true;
    manager.AddAssetbundleAssetsCache(assetbundleName, "");
}

void AssetBundleAsyncLoader::Await(AssetBundleManager& manager, std::string name) {
    waitingFlags_.push_back(manager.LoadedFlag(name));
    waitingList.push_back(std::move(name));
}

void AssetBundleAsyncLoader::RemoveWaiting(std::size_t place) {
    // Compared before either erase: a place in the list means the same place in the flags only
    // while both have the same length.
    if (waitingFlags_.size() == waitingList.size()) {
        waitingFlags_.erase(waitingFlags_.begin() + static_cast<std::ptrdiff_t>(place));
    }
    waitingList.erase(waitingList.begin() + static_cast<std::ptrdiff_t>(place));
}

bool AssetBundleAsyncLoader::StepSceneLoad() {
    if (sceneLoadStarted_ || !assetbundle || !assetbundle->IsSceneBundle()) return false;
    // The engine opens a scene within the call, so the load has finished by the next step.
    sceneLoadStarted_ = true;
    const std::string scenePath = assetbundle->GetAllScenePaths().front();
    std::string error;
    std::shared_ptr<eng::TemplateAsset> scene = assetbundle->LoadAsset<eng::TemplateAsset>(scenePath, &error);
    if (!scene || !scene->GetTemplate()) {
        Logger::LogError("Load scene failed : {0} {1}", scenePath, error);
        return true;
    }
    // The scene is named by its file stem: "Scenes/Main.scene" gives "Main".
    eng::Engine::Get().LoadScene(*scene->GetTemplate(), std::filesystem::path(scenePath).stem().string(),
                                 eng::Engine::LoadMode::Additive);
    return true;
}

void AssetBundleAsyncLoader::OnBundleRequestFailed(std::string_view name) {
    if (kPatchOnBundleRequestFailed.Run(this, name)) return;
    const auto found = std::find(waitingList.begin(), waitingList.end(), name);
    if (found == waitingList.end()) return;
    RemoveWaiting(static_cast<std::size_t>(found - waitingList.begin()));
    failed_ = true;
}

float AssetBundleAsyncLoader::Progress() const {
    if (auto patched = kPatchProgress.Run<float>(this)) return *patched;
    if (isOver) return 1;
    // Nothing was awaited but Update has not ended the load yet. This also keeps zero out of the
    // division below.
    if (waitingCount == 0) return 0.99f;
    // An arrived bundle counts as a full slice and a request under way as its fraction of one:
    // with 3 awaited, 1 still waiting and its request at 0.5, the result is 2/3 + 1/6, about 0.83.
    const float slice = 1.0f / static_cast<float>(waitingCount);
    float downloading = 0;
    AssetBundleManager& manager = AssetBundleManager::Instance();
    for (const std::string& waiting : waitingList) {
        if (const ResourceWebRequester* request = manager.GetAssetBundleAsyncCreator(waiting)) {
            downloading += request->Progress();
        }
    }
    return slice * static_cast<float>(waitingCount - static_cast<int>(waitingList.size())) + slice * downloading;
}

void AssetBundleAsyncLoader::Dispose() {
    if (kPatchDispose.Run(this)) return;
    waitingList.clear();
    waitingFlags_.clear();
    waitingCount = 0;
    isOver = false;
    failed_ = false;
    sceneLoadStarted_ = false;
    BaseAssetBundleAsyncLoader::Dispose();
    // Comes last, after the state is reset, because a pooled loader may be handed out again.
    Recycle(this);
}

}  // namespace thimbra
