#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Template.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {

class SceneObject;
class Transform;

// A scene-object template (a prefab) or, with a scene name, a whole scene. Parsed when loaded, so the
// component types it names must be registered with the ComponentRegistry before its bundle's assets are read.
class TemplateAsset : public Asset {
public:
    // Null with an error naming the asset when the JSON is not a template of the expected kind (a scene
    // template must carry a scene name, a prefab must not).
    static std::shared_ptr<TemplateAsset> Parse(std::string name, std::string_view type, std::string_view json,
                                                std::string* error);

    std::string_view TypeTag() const override { return type_; }
    bool IsScene() const { return type_ == "scene"; }
    const std::string& SceneName() const;
    // Null once the asset was released.
    const Template* GetTemplate() const { return template_ ? &*template_ : nullptr; }
    // The first root of the new instance; null once the asset was released.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

private:
    TemplateAsset(std::string name, std::string type, Template parsed)
        : Asset(std::move(name)), type_(std::move(type)), template_(std::move(parsed)) {}
    void DropContents() override { template_.reset(); }

    std::string type_;
    std::optional<Template> template_;
};

}  // namespace eng
