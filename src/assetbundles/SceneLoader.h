#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace thimbra {

class BaseAssetBundleAsyncLoader;

// Loads a scene of the bundles by its package path ("scenes/room1.scene"): the asset-path map names its bundle,
// AssetBundleManager loads that bundle with its dependencies and opens the scene beside the others, and a
// replacing load then ends every other scene (the persistent one stays) and makes the new one active. The
// scene goes by the file name of its path ("room1"). Scripts hold the loader while they wait; it is stepped
// by a routine of the manager. Main thread only.
class SceneLoader {
public:
    // Called once when the load ends: true with the scene open, false when it could not be opened.
    using Callback = std::function<void(bool loaded)>;

    // Null, with the reason logged, for a path the asset-path map does not list.
    static std::shared_ptr<SceneLoader> LoadSceneAsync(const std::string& scenePath, bool additive,
                                                       Callback onDone = {});
    // Ends the loaded scene of that path (its objects go at the end of the frame); false when none is loaded.
    static bool UnloadScene(const std::string& scenePath);
    static bool IsSceneLoaded(const std::string& scenePath);
    // The name a scene of that package path goes by.
    static std::string SceneNameOf(const std::string& scenePath);

    const std::string& ScenePath() const { return scenePath_; }
    const std::string& SceneName() const { return sceneName_; }
    bool Additive() const { return additive_; }
    bool IsDone() const { return done_; }
    // True once done without the scene open (its bundle failed, or it holds another scene).
    bool Failed() const { return failed_; }
    // 0..1: the bundle load, then 1 when done.
    float Progress() const;

private:
    SceneLoader(std::string scenePath, bool additive, Callback onDone);
    static eng::Routine Run(std::shared_ptr<SceneLoader> loader);
    void Finish();

    std::string scenePath_;
    std::string sceneName_;
    bool additive_;
    Callback onDone_;
    BaseAssetBundleAsyncLoader* bundleLoader_ = nullptr;
    // Scenes with a handle up to this one were loaded before this load began.
    int lastHandleBefore_ = -1;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace thimbra
