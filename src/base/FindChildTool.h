#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace thimbra {

class FindChildTool {
public:
    // A direct child with exactly this name, else the first match in each child's subtree (child order, depth
    // first); null when nothing matches or `parent` is null.
    static eng::Transform* FindChild(eng::Transform* parent, std::string_view name);

    // The component of type T on the child found by FindChild, or null.
    template <class T>
    static T* FindChild(eng::Transform* parent, std::string_view name) {
        eng::Transform* child = FindChild(parent, name);
        return child ? child->Owner().GetComponent<T>() : nullptr;
    }
};

}  // namespace thimbra
