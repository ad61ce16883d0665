/*
 * Stores a material's values as small lists searched from front to back, keyed by property
 * identifier. The name overloads turn the name into an identifier and call the identifier
 * overloads, which read through Find and write through Slot. Slot adds what is missing, while Find
 * never does, so reading leaves the material unchanged. Matrices sit in a list of their own, and
 * keywords and disabled passes are lists of names without duplicates. Shader defaults only fill
 * gaps, which lets construction and a change of shader share one routine.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/assets/MaterialAsset.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Makes the list hold the name or not, as asked. Asking for the state it already has changes
// nothing, so a name is never stored twice and one removal is enough to switch it off.
void Switch(std::vector<std::string>& names, std::string_view name, bool present) {
    auto found = std::find(names.begin(), names.end(), name);
    if (present && found == names.end()) names.emplace_back(name);
    if (!present && found != names.end()) names.erase(found);
}

// Fills only the member that belongs to the property's kind; the others keep the defaults of
// MaterialValue.
MaterialValue ValueOf(const MaterialProperty& property, const Material::TextureResolver& resolveTexture) {
    MaterialValue value;
    switch (property.kind) {
        case MaterialProperty::Kind::Float:
            value.kind = MaterialValue::Kind::Float;
            value.number = property.number;
            break;
        case MaterialProperty::Kind::Vector:
            value.kind = MaterialValue::Kind::Vector;
            value.vector = property.vector;
            break;
        case MaterialProperty::Kind::Texture:
            value.kind = MaterialValue::Kind::Texture;
            // The resolver may be empty as well as answer null; both cases end in a placeholder,
            // which keeps the path the asset named.
            if (resolveTexture) value.texture = resolveTexture(property.texture);
            if (!value.texture) value.texture = Texture::Placeholder(property.texture);
            break;
    }
    return value;
}

}  // namespace

Material::Material(const Shader& shader, std::string name) : shader_(&shader), name_(std::move(name)) {
    AddShaderDefaults();
}

// The constructor puts the shader's defaults in first and the asset's properties then overwrite
// them, so a property the asset leaves out keeps its default. Properties the shader does not
// declare are stored too.
std::shared_ptr<Material> Material::FromAsset(const MaterialAsset& asset, const TextureResolver& resolveTexture,
                                              std::string* error) {
    const Shader* shader = Shader::Find(asset.ShaderName());
    if (!shader) {
        // The caller may pass null for the error and rely on the null result alone.
        if (error) *error = "material " + asset.Name() + ": unknown shader '" + asset.ShaderName() + "'";
        return nullptr;
    }
    auto material = std::make_shared<Material>(*shader, asset.Name());
    for (const auto& [name, property] : asset.Properties()) {
        material->Slot(Shader::PropertyToId(name)) = ValueOf(property, resolveTexture);
    }
    for (const auto& [pass, enabled] : asset.Passes()) material->SetPassEnabled(pass, enabled);
    return material;
}

void Material::SetShader(const Shader& shader) {
    shader_ = &shader;
    AddShaderDefaults();
}

// Adds a default only where Find has no entry. After a change of shader, a property both shaders
// declare therefore keeps its current value, and properties of the old shader stay in the list.
void Material::AddShaderDefaults() {
    for (const auto& property : shader_->Properties()) {
        const int id = Shader::PropertyToId(property.name);
        if (!Find(id)) properties_.push_back({id, property.defaultValue});
    }
}

// The pointer leads into properties_, so it is good only until a property is added.
const MaterialValue* Material::Find(int propertyId) const {
    auto found = std::find_if(properties_.begin(), properties_.end(),
                              [propertyId](const Property& property) { return property.id == propertyId; });
    return found == properties_.end() ? nullptr : &found->value;
}

// Returns the entry for the identifier, adding one of kind Float with value 0 if there is none.
// The setters overwrite kind and value at once; the reference must not be held across another call
// that may add a property, since the vector can move its elements.
MaterialValue& Material::Slot(int propertyId) {
    auto found = std::find_if(properties_.begin(), properties_.end(),
                              [propertyId](const Property& property) { return property.id == propertyId; });
    if (found != properties_.end()) return found->value;
    properties_.push_back({propertyId, {}});
    return properties_.back().value;
}

bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToId(name)); }
bool Material::HasProperty(int propertyId) const { return Find(propertyId) != nullptr; }

void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
void Material::SetFloat(int propertyId, float value) {
    // Writing also changes the kind of an existing entry, so a property last set as a vector reads
    // as a float from here on.
    MaterialValue& slot = Slot(propertyId);
    slot.kind = MaterialValue::Kind::Float;
    slot.number = value;
}
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToId(name)); }
float Material::GetFloat(int propertyId) const {
    const MaterialValue* value = Find(propertyId);
    if (!value) return 0;
    // A vector read as a float gives its first component: (0.2, 0.5, 1, 1) reads as 0.2.
    return value->kind == MaterialValue::Kind::Vector ? value->vector.x : value->number;
}

void Material::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToId(name), value); }
// Colours are stored as vectors, so GetColor and GetVector see the same entry.
void Material::SetColor(int propertyId, Color value) { SetVector(propertyId, {value.r, value.g, value.b, value.a}); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }
Color Material::GetColor(int propertyId) const {
    const Vector4 v = GetVector(propertyId);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToId(name), value); }
void Material::SetVector(int propertyId, Vector4 value) {
    MaterialValue& slot = Slot(propertyId);
    slot.kind = MaterialValue::Kind::Vector;
    slot.vector = value;
}
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToId(name)); }
Vector4 Material::GetVector(int propertyId) const {
    const MaterialValue* value = Find(propertyId);
    if (!value) return {};
    // A float of 0.5 becomes (0.5, 0.5, 0.5, 0.5), so read as a colour it has an alpha of 0.5 too.
    if (value->kind == MaterialValue::Kind::Float) return {value->number, value->number, value->number, value->number};
    return value->vector;
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) { SetMatrix(Shader::PropertyToId(name), value); }
// Writes to matrices_ and not to the property list, so HasProperty does not report a matrix.
void Material::SetMatrix(int propertyId, const Matrix4x4& value) {
    auto found = std::find_if(matrices_.begin(), matrices_.end(), [propertyId](const MatrixProperty& m) { return m.id == propertyId; });
    if (found != matrices_.end()) {
        found->value = value;
    } else {
        matrices_.push_back({propertyId, value});
    }
}
Matrix4x4 Material::GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToId(name)); }
Matrix4x4 Material::GetMatrix(int propertyId) const {
    auto found = std::find_if(matrices_.begin(), matrices_.end(), [propertyId](const MatrixProperty& m) { return m.id == propertyId; });
    return found == matrices_.end() ? Matrix4x4::Identity() : found->value;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    SetTexture(Shader::PropertyToId(name), std::move(texture));
}
void Material::SetTexture(int propertyId, std::shared_ptr<Texture> texture) {
    MaterialValue& slot = Slot(propertyId);
    slot.kind = MaterialValue::Kind::Texture;
    // A null texture is stored like any other, and HasProperty then answers true although
    // GetTexture gives null.
    slot.texture = std::move(texture);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToId(name));
}
std::shared_ptr<Texture> Material::GetTexture(int propertyId) const {
    const MaterialValue* value = Find(propertyId);
    return value ? value->texture : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) { Switch(keywords_, keyword, true); }
void Material::DisableKeyword(std::string_view keyword) { Switch(keywords_, keyword, false); }
bool Material::IsKeywordEnabled(std::string_view keyword) const { return Contains(keywords_, keyword); }

// The list names the passes that are off, hence the inverted flag; a pass nobody mentioned is
// absent from it and so enabled.
void Material::SetPassEnabled(std::string_view passName, bool enabled) { Switch(disabledPasses_, passName, !enabled); }
bool Material::IsPassEnabled(std::string_view passName) const { return !Contains(disabledPasses_, passName); }

// Any queue from 0 up counts as the material's own. Otherwise the shader is asked at each call, so
// the answer follows SetShader.
int Material::RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueue(); }

}  // namespace eng
