#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class Scene;
class SceneObject;
class Transform;

// A tree of scene objects described in JSON, instantiated as many times as needed. A prefab is one object:
//   {"name": "bullet", "tag": "Bullet", "layer": 10, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "SphereCollider", "enabled": true, "radius": 0.2}],
//    "children": [ ...objects... ]}
// A scene template has a scene name and several root objects: {"scene": "Launch", "objects": [ ... ]}.
// Parsing checks everything (known keys, component types and fields, value types), so instantiation
// cannot fail.
class Template {
public:
    // `source` names the template in errors ("ui/prefabs/view/ui_launch.prefab").
    [[nodiscard]] static std::optional<Template> Parse(std::string_view json, std::string source, std::string& error);
    // The same from a JSON value already read (a template given inline as a component's field).
    [[nodiscard]] static std::optional<Template> FromValue(const nlohmann::json& value, std::string source,
                                                           std::string& error);
    [[nodiscard]] static std::optional<Template> LoadFile(const std::string& path, std::string& error);

    const std::string& Source() const { return source_; }
    // The scene name of a scene template, or "".
    const std::string& SceneName() const { return sceneName_; }
    std::size_t RootCount() const { return roots_.size(); }

    // Instantiates every root into the parent's scene, or the active scene; returns the first root.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    SceneObject* Instantiate(Scene& scene, Transform* parent) const;

private:
    struct FieldValue {
        const ComponentRegistry::Field* field;
        nlohmann::json value;
        // The field's setting converted when the template was parsed (fields with a prepare step).
        std::function<void(Component&)> prepared;
    };
    struct ComponentNode {
        const ComponentRegistry::Entry* type = nullptr;
        bool enabled = true;
        std::vector<FieldValue> fields;
    };
    struct Node {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        std::vector<ComponentNode> components;
        std::vector<Node> children;
    };

    static bool ParseNode(const nlohmann::json& value, const std::string& where, Node& node, std::string& error);
    static bool ParseComponent(const nlohmann::json& value, const std::string& where, ComponentNode& component,
                               std::string& error);
    SceneObject& Build(const Node& node, Scene& scene, Transform* parent) const;

    std::string source_;
    std::string sceneName_;
    std::vector<Node> roots_;
};

// A template given inline as a component's field ({"name": ..., "components": [...]}), checked as Parse does.
// A default-made Template is empty: instantiating it makes nothing and returns null.
[[nodiscard]] bool FromJson(const nlohmann::json& value, Template& out, std::string& error);

}  // namespace eng
