/*
 * Keeps a scene's root objects in order, with each root remembering its own slot. Removal only
 * blanks the slot and counts a hole; looking up, reading or moving roots first packs the list and
 * renumbers it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace eng {

const std::vector<SceneObject*>& Scene::RootObjects() const {
    CloseHoles();
    return roots_;
}

void Scene::AddRoot(SceneObject& root) {
    root.rootSlot_ = roots_.size();
    roots_.push_back(&root);
}

void Scene::RemoveRoot(SceneObject& root) {
    // A repeated removal finds null in the slot and stops here, so no hole is counted twice.
    if (root.rootSlot_ >= roots_.size() || roots_[root.rootSlot_] != &root) return;
    roots_[root.rootSlot_] = nullptr;
    ++holes_;
}

std::size_t Scene::IndexOf(const SceneObject& root) const {
    CloseHoles();
    return root.rootSlot_ < roots_.size() && roots_[root.rootSlot_] == &root ? root.rootSlot_ : roots_.size();
}

void Scene::MoveRoot(SceneObject& root, std::size_t index) {
    CloseHoles();
    std::erase(roots_, &root);
    // The index applies after the erase: moving A to 1 in A, B, C gives B, A, C.
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())), &root);
    for (std::size_t slot = 0; slot < roots_.size(); ++slot) roots_[slot]->rootSlot_ = slot;
}

void Scene::CloseHoles() const {
    if (holes_ == 0) return;
    std::erase(roots_, nullptr);
    for (std::size_t slot = 0; slot < roots_.size(); ++slot) roots_[slot]->rootSlot_ = slot;
    holes_ = 0;
}

}  // namespace eng
