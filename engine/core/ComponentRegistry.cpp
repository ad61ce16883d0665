/*
 * Keeps the table of component types: the map by name owns the entries, and the map by exact type
 * points into them.
 */
#include "engine/core/ComponentRegistry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::Entry& ComponentRegistry::Add(std::unique_ptr<Entry> entry) {
    // Registering a name again replaces it (modules may be initialised more than once by tests).
    Entry& added = *entry;
    // The old entry's type link goes before the name map frees that entry, unless another name has
    // taken over the type since.
    if (auto old = byName_.find(added.name); old != byName_.end() && byType_[old->second->type] == old->second.get()) {
        byType_.erase(old->second->type);
    }
    byType_[added.type] = &added;
    byName_[added.name] = std::move(entry);
    return added;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

const std::string& ComponentRegistry::NameOf(const Component& component) const {
    static const std::string none;
    auto found = byType_.find(typeid(component));
    return found == byType_.end() ? none : found->second->name;
}

}  // namespace eng
