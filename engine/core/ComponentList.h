#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

// Components in the order they were added, one of the engine's lists (every component, or those with a
// given step). A component knows its slot in each list, so removing one is constant time: it leaves a hole
// (null) that walks skip, and the holes are closed together between walks. Destroying many components in
// one frame so costs no walk of the list per component.
class ComponentList {
public:
    // Which of a component's slots this list uses (0 to kLists - 1).
    static constexpr std::size_t kLists = 4;
    explicit ComponentList(std::size_t list) : list_(list) {}

    void Add(Component& component);
    void Remove(const Component& component);
    // Closes the holes once they are a good part of the list (never during a walk by index).
    void CloseHolesIfMany();

    // Slots, holes included, for walks by index; At is null for a hole.
    std::size_t Slots() const { return slots_.size(); }
    Component* At(std::size_t slot) const { return slots_[slot]; }

    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (Component* component : slots_) {
            if (component) visit(component);
        }
    }

private:
    std::size_t list_;
    std::vector<Component*> slots_;
    std::size_t holes_ = 0;
};

}  // namespace eng
