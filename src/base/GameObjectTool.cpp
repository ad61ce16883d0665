/*
 * Creates lasting instances of templates and looks up objects by path. Neither operation throws on
 * its own account: a failure comes back as null.
 */
#include "src/base/GameObjectTool.h"

#include <string>

#include "engine/core/Engine.h"
#include "src/base/Logger.h"

namespace thimbra {

eng::SceneObject* GameObjectTool::Instantiate(std::string_view path) {
    eng::Engine& engine = eng::Engine::Get();
    std::string error;
    const eng::Template* found = engine.Resources().LoadTemplate(path, error);
    if (!found) {
        Logger::LogError("GameObjectTool.Instantiate {0}: {1}", path, error);
        return nullptr;
    }
    eng::SceneObject* instance = found->Instantiate();
    if (instance) engine.SurviveSceneChanges(*instance);
    return instance;
}

eng::SceneObject* GameObjectTool::Find(eng::SceneObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    eng::SceneObject* current = parent;
    std::size_t start = 0;
    // Each round resolves one segment below `current`. A trailing slash ends the loop, so "a/b/"
    // finds the same object as "a/b".
    while (current && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        // Without another slash the count is npos, which takes the rest of the path.
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        eng::SceneObject* next = nullptr;
        for (eng::Transform* child : current->GetTransform().Children()) {
            if (child->Owner().Name() == segment) {
                // The first child with the name is final; a later sibling of the same name is not
                // tried when the rest of the path fails.
                next = &child->Owner();
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return current;
}

}  // namespace thimbra
