/*
 * Turns JSON into a checked tree of nodes, then builds scene objects from that tree. LoadFile
 * hands its text to Parse, Parse hands the document to FromValue, and ParseNode calls itself for
 * children and ParseComponent for components. Errors gain their place on the way up: the helpers
 * add the path inside the document and FromValue puts the source in front. Instantiate only reads
 * the finished tree, so one template can be built many times.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {

// A missing key counts as success and leaves out as it was, so the defaults in Node stand. On
// failure the path goes in front of the converter's message: with where "/objects/0" and key
// "layer" it starts "/objects/0/layer: ".
template <class T>
bool ReadOptional(const nlohmann::json& object, const char* key, T& out, const std::string& where,
                  std::string& error) {
    auto found = object.find(key);
    if (found == object.end()) return true;
    if (FromJson(*found, out, error)) return true;
    error = where + "/" + key + ": " + error;
    return false;
}

}  // namespace

std::optional<Template> Template::Parse(std::string_view json, std::string source, std::string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& failure) {
        // A syntax error names its line and column; a number such as 1e999 is an out_of_range error.
        error = source + ": " + failure.what();
        return std::nullopt;
    }
    return FromValue(document, std::move(source), error);
}

// The presence of "objects" decides the form: with it the document is a scene with many roots,
// without it the whole document is a single node. An empty "objects" array is accepted and gives a
// template with no roots.
std::optional<Template> Template::FromValue(const nlohmann::json& document, std::string source, std::string& error) {
    Template result;
    result.source_ = std::move(source);
    // Reads the source from result because the parameter has been moved from by now.
    auto fail = [&](const std::string& what) {
        error = result.source_ + ": " + what;
        return std::nullopt;
    };
    if (!document.is_object()) return fail("expected an object at the top");
    if (document.contains("objects")) {
        std::string sceneError;
        if (!ReadOptional(document, "scene", result.sceneName_, "", sceneError)) return fail(sceneError);
        const nlohmann::json& objects = document["objects"];
        if (!objects.is_array()) return fail("/objects: expected an array of objects");
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Node node;
            std::string nodeError;
            if (!ParseNode(objects[i], "/objects/" + std::to_string(i), node, nodeError)) return fail(nodeError);
            result.roots_.push_back(std::move(node));
        }
        // Runs after the objects are parsed, so an error inside an object is reported before a
        // stray key at the top. The single-object form has its keys checked in ParseNode.
        for (const auto& [key, value] : document.items()) {
            if (key != "scene" && key != "objects") return fail("unknown key '" + key + "' (expected scene, objects)");
        }
    } else {
        Node node;
        std::string nodeError;
        if (!ParseNode(document, "", node, nodeError)) return fail(nodeError);
        result.roots_.push_back(std::move(node));
    }
    return result;
}

// out is assigned only after a full parse, so a failure leaves the caller's template unchanged.
bool FromJson(const nlohmann::json& value, Template& out, std::string& error) {
    std::optional<Template> parsed = Template::FromValue(value, "template", error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

std::optional<Template> Template::LoadFile(const std::string& path, std::string& error) {
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

// where is the path of this node inside the document, empty for a single root. It grows with each
// level, as in "/children/1/components/0". On failure node may be partly filled; the callers then
// drop it.
bool Template::ParseNode(const nlohmann::json& value, const std::string& where, Node& node, std::string& error) {
    if (!value.is_object()) {
        error = (where.empty() ? "/" : where) + ": expected an object";
        return false;
    }
    // A new key has to be added here, to the message below and to the code that reads it;
    // otherwise it is refused as unknown.
    static const char* const kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                        "components", "children"};
    for (const auto& [key, item] : value.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            error = where + ": unknown key '" + key +
                    "' (expected name, tag, layer, active, position, rotation, scale, components, children)";
            return false;
        }
    }
    // Set before reading because the default in Node is an empty string, and a node without a
    // "tag" must end up untagged.
    node.tag = SceneObject::kUntagged;
    if (!ReadOptional(value, "name", node.name, where, error) || !ReadOptional(value, "tag", node.tag, where, error) ||
        !ReadOptional(value, "layer", node.layer, where, error) ||
        !ReadOptional(value, "active", node.active, where, error) ||
        !ReadOptional(value, "position", node.position, where, error) ||
        !ReadOptional(value, "rotation", node.rotation, where, error) ||
        !ReadOptional(value, "scale", node.scale, where, error)) {
        return false;
    }
    // Both ends are allowed: 0 and 31 pass, -1 and 32 are refused.
    if (node.layer < 0 || node.layer > 31) {
        error = where + "/layer: expected a layer from 0 to 31, got " + std::to_string(node.layer);
        return false;
    }
    if (auto components = value.find("components"); components != value.end()) {
        if (!components->is_array()) {
            error = where + "/components: expected an array";
            return false;
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            ComponentNode component;
            if (!ParseComponent((*components)[i], where + "/components/" + std::to_string(i), component, error)) {
                return false;
            }
            node.components.push_back(std::move(component));
        }
    }
    if (auto children = value.find("children"); children != value.end()) {
        if (!children->is_array()) {
            error = where + "/children: expected an array";
            return false;
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            Node child;
            if (!ParseNode((*children)[i], where + "/children/" + std::to_string(i), child, error)) return false;
            node.children.push_back(std::move(child));
        }
    }
    return true;
}

// The type is resolved before the loop because the other keys can only be checked against that
// type's fields, wherever "type" stands in the object.
bool Template::ParseComponent(const nlohmann::json& value, const std::string& where, ComponentNode& component,
                              std::string& error) {
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string()) {
        error = where + ": expected an object with a \"type\" string";
        return false;
    }
    const std::string typeName = value["type"].get<std::string>();
    component.type = ComponentRegistry::Instance().Find(typeName);
    // A registered type without a create function is refused as unknown, since Build calls create
    // without testing it.
    if (!component.type || !component.type->create) {
        error = where + ": unknown component type '" + typeName + "'";
        return false;
    }
    for (const auto& [key, item] : value.items()) {
        if (key == "type") continue;
        // Handled ahead of the field lookup, so "enabled" always means the component's switch and
        // never a field of the type.
        if (key == "enabled") {
            if (!FromJson(item, component.enabled, error)) {
                error = where + "/enabled: " + error;
                return false;
            }
            continue;
        }
        auto field = component.type->fields.find(key);
        if (field == component.type->fields.end()) {
            error = where + ": component '" + typeName + "' has no field '" + key + "'";
            return false;
        }
        // validate comes before prepare, so prepare sees only values that were accepted.
        if (!field->second.validate(item, error)) {
            error = where + "/" + key + ": " + error;
            return false;
        }
        const ComponentRegistry::Field& type = field->second;
        // Keeps a pointer into the registry's entry, which must therefore outlive the template.
        // The JSON value is kept as well, for fields where prepare is absent or yields an empty
        // function.
        component.fields.push_back({&type, item, type.prepare ? type.prepare(item) : nullptr});
    }
    return true;
}

// A parent decides the scene; the active scene is used only when there is none.
SceneObject* Template::Instantiate(Transform* parent) const {
    Engine& engine = Engine::Get();
    return Instantiate(parent ? parent->Owner().GetScene() : engine.ActiveScene(), parent);
}

SceneObject* Template::Instantiate(Scene& scene, Transform* parent) const {
    // The batch lives until the function returns, so all roots and their descendants are created
    // inside it.
    Engine::CreationBatch batch(Engine::Get());
    SceneObject* first = nullptr;
    for (const Node& root : roots_) {
        SceneObject& object = Build(root, scene, parent);
        if (!first) first = &object;
    }
    return first;
}

// Builds depth first: the object, its components in listed order, then its children, each of which
// finds its parent already posed and equipped.
SceneObject& Template::Build(const Node& node, Scene& scene, Transform* parent) const {
    SceneObject& object = Engine::Get().NewObject(node.name, scene);
    object.SetTag(node.tag);
    object.SetLayer(node.layer);
    object.SetActive(node.active);
    Transform& transform = object.GetTransform();
    // Passing false leaves the local pose alone; the setters below then write the template's
    // values as relative to the parent.
    if (parent) transform.SetParent(parent, false);
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    for (const ComponentNode& componentNode : node.components) {
        Component& component = componentNode.type->create(object);
        component.SetEnabled(componentNode.enabled);
        // Fields are applied after SetEnabled and in the order of the JSON object's keys.
        // nlohmann::json sorts these by name, so the order in the file has no effect.
        for (const FieldValue& field : componentNode.fields) {
            // A prepared setter already holds the converted value, which saves converting the JSON
            // again for each instance.
            if (field.prepared) {
                field.prepared(component);
            } else {
                field.field->apply(component, field.value);
            }
        }
    }
    for (const Node& child : node.children) Build(child, scene, &transform);
    return object;
}

}  // namespace eng
