/*
 * Searches the persistent scene first, then the whole engine, and creates the root only when both
 * fail.
 */
#include "src/base/MonoSingleton.h"

namespace thimbra {

eng::SceneObject& PersistentRoot() {
    eng::Engine& engine = eng::Engine::Get();
    for (eng::SceneObject* root : engine.PersistentScene().RootObjects()) {
        if (root->Name() == kPersistentRootName && !root->IsDestroying()) return *root;
    }
    // A parented match is not a root; an accepted one is made persistent.
    if (eng::SceneObject* found = engine.FindObject(kPersistentRootName); found && !found->GetTransform().Parent()) {
        engine.SurviveSceneChanges(*found);
        return *found;
    }
    eng::SceneObject& boot = eng::SceneObject::Create(kPersistentRootName);
    engine.SurviveSceneChanges(boot);
    return boot;
}

}  // namespace thimbra
