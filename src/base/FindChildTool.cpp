/*
 * Searches the transforms below a parent by name. The direct children are all compared before the
 * first one is descended into, and each recursive call asks the patch slot again.
 */
#include "src/base/FindChildTool.h"

#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchFindChild("FindChildTool", "FindChild");

}  // namespace

eng::Transform* FindChildTool::FindChild(eng::Transform* parent, std::string_view name) {
    if (auto patched = kPatchFindChild.Run<eng::Transform*>(parent, name)) return *patched;
    if (!parent) return nullptr;
    for (eng::Transform* child : parent->Children()) {
        if (child->Owner().Name() == name) return child;
    }
    for (eng::Transform* child : parent->Children()) {
        if (eng::Transform* found = FindChild(child, name)) return found;
    }
    return nullptr;
}

}  // namespace thimbra
