/*
 * Opens a scene by loading its bundle and then looking for the scene that appeared. LoadSceneAsync
 * maps the path, starts the bundle load and gives the manager a routine; Run waits for the bundle,
 * and Finish finds the scene, ends the others for a replacing load and reports the result. Scene
 * handles tell a newly opened scene from an older one of the same name.
 */
#include "src/assetbundles/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/BaseAssetBundleAsyncLoader.h"
#include "src/base/Logger.h"

namespace thimbra {
namespace {

// The newest loaded scene of that name, or null.
eng::Scene* NewestLoaded(const std::string& sceneName, int afterHandle) {
    // The bound is exclusive: with copies at handles 3 and 7, afterHandle 3 gives 7 and
    // afterHandle 7 gives null.
    eng::Scene* newest = nullptr;
    for (const auto& scene : eng::Engine::Get().Scenes()) {
        if (scene->IsLoaded() && !scene->IsPersistent() && scene->Name() == sceneName && scene->Handle() > afterHandle &&
            (!newest || scene->Handle() > newest->Handle())) {
            newest = scene.get();
        }
    }
    return newest;
}

}  // namespace

std::string SceneLoader::SceneNameOf(const std::string& scenePath) {
    return std::filesystem::path(scenePath).stem().string();
}

SceneLoader::SceneLoader(std::string scenePath, bool additive, Callback onDone)
    : scenePath_(std::move(scenePath)), sceneName_(SceneNameOf(scenePath_)), additive_(additive), onDone_(std::move(onDone)) {
    for (const auto& scene : eng::Engine::Get().Scenes()) lastHandleBefore_ = std::max(lastHandleBefore_, scene->Handle());
}

std::shared_ptr<SceneLoader> SceneLoader::LoadSceneAsync(const std::string& scenePath, bool additive, Callback onDone) {
    AssetBundleManager& manager = AssetBundleManager::Instance();
    std::optional<std::string> bundleName;
    std::optional<std::string> assetName;
    if (!manager.MapAssetPath(scenePath, bundleName, assetName) || !bundleName) {
        Logger::LogError("SceneLoader: no bundle holds the scene {0}", scenePath);
        return nullptr;
    }
    // Constructed before the bundle load starts, because the constructor records the highest
    // handle in use and the new scene must lie above it.
    std::shared_ptr<SceneLoader> loader(new SceneLoader(scenePath, additive, std::move(onDone)));
    loader->bundleLoader_ = manager.LoadAssetBundleAsync(*bundleName);
    // The routine keeps its own shared_ptr, so the load finishes even if the caller drops the
    // returned one.
    manager.StartRoutine(Run(loader));
    return loader;
}

eng::Routine SceneLoader::Run(std::shared_ptr<SceneLoader> loader) {
    if (loader->bundleLoader_) co_await *loader->bundleLoader_;
    loader->Finish();
}

void SceneLoader::Finish() {
    if (bundleLoader_) bundleLoader_->Dispose();
    bundleLoader_ = nullptr;
    eng::Engine& engine = eng::Engine::Get();
    eng::Scene* scene = NewestLoaded(sceneName_, lastHandleBefore_);
    if (!scene) {
        Logger::LogError("SceneLoader: the scene {0} did not open (its bundle failed to load or holds another scene)",
                         scenePath_);
        // A failed replacing load leaves the other scenes open.
        failed_ = true;
    } else if (!additive_) {
        for (const auto& other : engine.Scenes()) {
            if (other.get() != scene) engine.UnloadScene(*other);
        }
        engine.SetActiveScene(*scene);
    }
    // Set before the callback, which therefore sees IsDone() true and Progress() at 1.
    done_ = true;
    if (onDone_) onDone_(!failed_);
}

float SceneLoader::Progress() const {
    if (done_) return 1;
    // Capped so that 1 is reported only after Finish: a bundle progress of 1 shows as 0.99 until
    // then.
    return bundleLoader_ ? std::min(bundleLoader_->Progress(), 0.99f) : 0;
}

bool SceneLoader::IsSceneLoaded(const std::string& scenePath) {
    return NewestLoaded(SceneNameOf(scenePath), -1) != nullptr;
}

bool SceneLoader::UnloadScene(const std::string& scenePath) {
    eng::Scene* scene = NewestLoaded(SceneNameOf(scenePath), -1);
    return scene && eng::Engine::Get().UnloadScene(*scene);
}

}  // namespace thimbra
