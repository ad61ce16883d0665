#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace thimbra {

// The parts a battle component refers to (a door's effects, an NPC's marker, a cage's obstacle), given in
// templates as paths below the component's object and resolved once the template is built: "" is the
// object itself, a path that leads nowhere resolves to null.
class AttachPaths {
public:
    void Set(const std::string& field, std::string path) {
        for (auto& [name, known] : paths_) {
            if (name == field) {
                known = std::move(path);
                return;
            }
        }
        paths_.emplace_back(field, std::move(path));
    }

    // Calls assign(field, object or null) for every path given.
    template <class Assign>
    void Resolve(eng::Transform& root, Assign&& assign) const {
        for (const auto& [field, path] : paths_) {
            eng::Transform* found = path.empty() ? &root : root.Find(path);
            assign(field, found ? &found->Owner() : nullptr);
        }
    }

    bool Empty() const { return paths_.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> paths_;
};

// Registers template fields of T that name parts by path: each string field goes to T::SetAttachPath.
template <class T>
void AttachFields(eng::ComponentRegistry::Registration<T> registration, std::initializer_list<const char*> fields) {
    for (const char* field : fields) {
        const std::string name = field;
        registration.template Field<std::string>(name, [name](T& component, const std::string& path) {
            component.SetAttachPath(name, path);
        });
    }
}

}  // namespace thimbra
