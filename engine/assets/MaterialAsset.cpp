/*
 * Turns the JSON text of a material into a shader name, typed properties and pass switches, then
 * answers lookups on them. Parse walks the top-level keys and hands each property value to
 * ReadProperty, which picks the kind from the JSON type. The first problem ends the parse with
 * null and an error, so a caller never receives a half-filled material. DropContents later empties
 * the two maps that the lookups read.
 */
#include "engine/assets/MaterialAsset.h"

#include "engine/assets/BundleFormat.h"
#include "engine/core/ErrorText.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonConvert.h"

namespace eng {

namespace {

using nlohmann::json;

// The JSON type alone decides the kind, so a texture path is stored as text without looking for
// the texture. On failure `problem` holds only the reason; Parse puts the material and property
// names in front.
bool ReadProperty(const json& value, MaterialProperty& property, std::string& problem) {
    if (value.is_number()) {
        property.kind = MaterialProperty::Kind::Float;
        return FromJson(value, property.number, problem);
    }
    if (value.is_string()) {
        property.kind = MaterialProperty::Kind::Texture;
        property.texture = value.get<std::string>();
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // The fourth component starts at 1, so a three-number colour is opaque: [1, 0.5, 0]
        // becomes (1, 0.5, 0, 1), while a fourth number in the array replaces the default.
        float components[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number() || !FromJson(value[i], components[i], problem)) {
                problem = "component " + std::to_string(i) + " is not a number within float range";
                return false;
            }
        }
        property.kind = MaterialProperty::Kind::Vector;
        property.vector = Vector4{components[0], components[1], components[2], components[3]};
        return true;
    }
    problem = "expected a number, a texture path or an array of 3 or 4 numbers";
    return false;
}

}  // namespace

std::shared_ptr<MaterialAsset> MaterialAsset::Parse(std::string name, std::string_view text, std::string* error) {
    const std::string where = "material " + Quoted(name);
    // With exceptions switched off, malformed text yields a discarded value instead of a throw,
    // which the next check turns into an error.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        SetError(error, where + ": not a JSON object");
        return nullptr;
    }
    std::shared_ptr<MaterialAsset> material(new MaterialAsset(name));
    for (const auto& [key, value] : root.items()) {
        if (key == "shader") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                SetError(error, where + ": \"shader\" must be a non-empty shader name");
                return nullptr;
            }
            material->shader_ = value.get<std::string>();
        } else if (key == "properties" && value.is_object()) {
            for (const auto& [propertyName, propertyValue] : value.items()) {
                std::string problem;
                // The subscript creates the entry before its value is read. A failed read leaves a
                // default entry behind, which does no harm because the whole material is dropped
                // on return.
                if (!ReadProperty(propertyValue, material->properties_[propertyName], problem)) {
                    SetError(error, where + ": property " + Quoted(propertyName) + ": " + problem);
                    return nullptr;
                }
            }
        } else if (key == "passes" && value.is_object()) {
            for (const auto& [pass, enabled] : value.items()) {
                if (!enabled.is_boolean()) {
                    SetError(error, where + ": pass " + Quoted(pass) + " must be true or false");
                    return nullptr;
                }
                material->passes_[pass] = enabled.get<bool>();
            }
        } else {
            // A known key with the wrong type of value lands here too: "passes": [] is reported as
            // unexpected, which is why the message spells out the expected objects.
            SetError(error, where + ": unexpected key " + Quoted(key) +
                                " (expected \"shader\", \"properties\" object, \"passes\" object)");
            return nullptr;
        }
    }
    // An empty shader name already failed in the loop, so this catches only a file without the
    // key.
    if (material->shader_.empty()) {
        SetError(error, where + ": no \"shader\"");
        return nullptr;
    }
    return material;
}

std::string_view MaterialAsset::TypeTag() const { return asset_type::kMaterial; }

const MaterialProperty* MaterialAsset::FindProperty(std::string_view name) const {
    auto found = properties_.find(name);
    return found == properties_.end() ? nullptr : &found->second;
}

bool MaterialAsset::IsPassEnabled(std::string_view pass) const {
    auto found = passes_.find(pass);
    return found == passes_.end() || found->second;
}

// A texture named by two properties is listed twice; callers that need distinct paths must remove
// repeats.
std::vector<std::string> MaterialAsset::TextureReferences() const {
    std::vector<std::string> textures;
    for (const auto& [name, property] : properties_) {
        if (property.kind == MaterialProperty::Kind::Texture) textures.push_back(property.texture);
    }
    return textures;
}

// The shader name stays readable after release; pointers from FindProperty dangle from here on.
void MaterialAsset::DropContents() {
    properties_.clear();
    passes_.clear();
}

}  // namespace eng
