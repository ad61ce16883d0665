/*
 * Keeps one process-wide map from names to hook factories, created on first use.
 */
#include "engine/animation/StateHook.h"

namespace eng {

StateHookRegistry& StateHookRegistry::Instance() {
    static StateHookRegistry registry;
    return registry;
}

void StateHookRegistry::Register(std::string name, StateHookFactory factory) {
    factories_[std::move(name)] = std::move(factory);
}

const StateHookFactory* StateHookRegistry::Find(std::string_view name) const {
    auto found = factories_.find(name);
    // Points into the map, so registering the name again changes the pointed-to factory.
    return found == factories_.end() ? nullptr : &found->second;
}

}  // namespace eng
