/*
 * Keeps components in insertion order, each storing its own slot index, so removal only blanks a
 * slot and compaction must rewrite the indices.
 */
#include "engine/core/ComponentList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace eng {

void ComponentList::Add(Component& component) {
    component.listSlots_[list_] = slots_.size();
    slots_.push_back(&component);
}

void ComponentList::Remove(const Component& component) {
    const std::size_t slot = component.listSlots_[list_];
    if (slot >= slots_.size() || slots_[slot] != &component) return;
    slots_[slot] = nullptr;
    ++holes_;
}

void ComponentList::CloseHolesIfMany() {
    // With 16 slots, 3 holes give 12 and stay; a fourth gives 16 and closes them.
    if (holes_ == 0 || holes_ * 4 < slots_.size()) return;
    std::erase(slots_, nullptr);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) slots_[slot]->listSlots_[list_] = slot;
    holes_ = 0;
}

}  // namespace eng
