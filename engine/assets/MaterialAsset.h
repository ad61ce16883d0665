#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Vector4.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One shader property of a material: a number, a four-component vector (colours are vectors r, g, b, a) or a
// texture, named by its package path.
struct MaterialProperty {
    enum class Kind { Float, Vector, Texture };
    Kind kind = Kind::Float;
    float number = 0;
    Vector4 vector;
    std::string texture;
};

// A material as data: the shader it is drawn with, its shader properties and which of the shader's passes are
// switched on. Stored as JSON:
//   {"shader": "Thimbra/Character",
//    "properties": {"_Color": [1, 1, 1, 1], "_Cutoff": 0.5, "_MainTex": "textures/hero.png"},
//    "passes": {"ShadowCaster": true, "Outline": false}}
class MaterialAsset final : public Asset {
public:
    // Null with an error naming the asset and what was expected when the JSON is not a material.
    static std::shared_ptr<MaterialAsset> Parse(std::string name, std::string_view json, std::string* error);

    std::string_view TypeTag() const override;
    const std::string& ShaderName() const { return shader_; }
    const std::map<std::string, MaterialProperty, std::less<>>& Properties() const { return properties_; }
    // Null when the material has no such property.
    const MaterialProperty* FindProperty(std::string_view name) const;
    // Passes the material does not list are on.
    bool IsPassEnabled(std::string_view pass) const;
    const std::map<std::string, bool, std::less<>>& Passes() const { return passes_; }
    // The package paths of the textures the properties name, in property order.
    std::vector<std::string> TextureReferences() const;

private:
    explicit MaterialAsset(std::string name) : Asset(std::move(name)) {}
    void DropContents() override;

    std::string shader_;
    std::map<std::string, MaterialProperty, std::less<>> properties_;
    std::map<std::string, bool, std::less<>> passes_;
};

}  // namespace eng
