/*
 * Holds two process-wide tables, shaders by name and property names by id, with the lookups on
 * them. Each is a static inside a function, built on first use, so code that registers during
 * static initialisation finds it ready. Entries are never removed and map nodes do not move, which
 * keeps shader pointers and property names valid as the tables grow.
 */
#include "engine/render/Shader.h"

#include <map>

namespace eng {
namespace {

struct ShaderTable {
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
};

ShaderTable& Shaders() {
    static ShaderTable table;
    return table;
}

struct PropertyTable {
    std::map<std::string, int, std::less<>> ids;
    std::vector<const std::string*> names;  // by id; points into `ids`
};

PropertyTable& PropertyIds() {
    static PropertyTable table;
    return table;
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

const Shader& Shader::Register(std::string name, ShaderDescription description, std::vector<ShaderTag> tags) {
    auto& byName = Shaders().byName;
    if (auto found = byName.find(name); found != byName.end()) {
        // Updated in place to keep the shader's address; references into its old passes,
        // properties or tags do not survive this.
        found->second->description_ = std::move(description);
        found->second->tags_ = std::move(tags);
        return *found->second;
    }
    // The name is copied here because the next line moves it into the map's key.
    auto shader = std::make_unique<Shader>(name, std::move(description), std::move(tags));
    return *byName.emplace(std::move(name), std::move(shader)).first->second;
}

const Shader* Shader::Find(std::string_view name) {
    const auto& byName = Shaders().byName;
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second.get();
}

int Shader::PropertyToId(std::string_view propertyName) {
    PropertyTable& table = PropertyIds();
    if (auto found = table.ids.find(propertyName); found != table.ids.end()) return found->second;
    // The next free index in `names` becomes the id, so ids run 0, 1, 2 without gaps and
    // PropertyName can index directly. The map entry and the list entry must be added together.
    const int id = int(table.names.size());
    auto added = table.ids.emplace(std::string(propertyName), id).first;
    table.names.push_back(&added->first);
    return id;
}

const std::string& Shader::PropertyName(int propertyId) {
    const PropertyTable& table = PropertyIds();
    if (propertyId < 0 || propertyId >= int(table.names.size())) return EmptyText();
    return *table.names[std::size_t(propertyId)];
}

const std::string& Shader::PassName(int index) const {
    if (index < 0 || index >= PassCount()) return EmptyText();
    return description_.passes[std::size_t(index)];
}

const std::string& Shader::Tag(std::string_view key) const {
    for (const auto& tag : tags_) {
        if (tag.key == key) return tag.value;
    }
    return EmptyText();
}

int Shader::FindPass(std::string_view passName) const {
    for (int i = 0; i < PassCount(); ++i) {
        if (description_.passes[std::size_t(i)] == passName) return i;
    }
    return -1;
}

}  // namespace eng
