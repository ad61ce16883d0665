#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"

namespace thimbra {

class GameObjectTool {
public:
    // An instance of the built-in template at `path` that survives scene changes; null when the template is
    // missing or unusable (the reason is logged).
    static eng::SceneObject* Instantiate(std::string_view path);
    // The object at the "/"-separated path below `parent` (an empty path is `parent` itself); null when
    // `parent` is null or a segment is not found.
    static eng::SceneObject* Find(eng::SceneObject* parent, std::string_view path);
};

}  // namespace thimbra
