/*
 * Finds a descendant by exact name, or null.
 */
#include "src/launch/FindChildTool.h"

namespace thimbra {

eng::Transform* FindChildTool::FindChild(eng::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (eng::Transform* child : parent->Children()) {
        if (child->Owner().Name() == name) return child;
    }
    // Direct children were checked first, so a near match wins over one deeper in an earlier
    // branch.
    for (eng::Transform* child : parent->Children()) {
        if (eng::Transform* found = FindChild(child, name)) return found;
    }
    return nullptr;
}

}  // namespace thimbra
