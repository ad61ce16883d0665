#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialValue.h"

namespace eng {

class MaterialAsset;
class Shader;
class Texture;

// A shader with values for its properties, keyword switches, pass switches and a render queue. Materials are
// shared by the renderers that use them (shared_ptr); a renderer asked for its own material gets a copy made
// for it alone (see Renderer), so a colour changed on one pawn stays on that pawn.
//
// Properties are addressed by name or by the identifier of Shader::PropertyToId (cheaper in per-frame code).
// A new material starts with the shader's default values. Reading a property the material lacks gives zero
// (no texture); reading it as another kind converts where that makes sense (a float reads as (v, v, v, v)).
class Material {
public:
    // Resolves the texture paths a material asset names; may answer null for a path it does not know.
    using TextureResolver = std::function<std::shared_ptr<Texture>(std::string_view path)>;

    // `shader` must outlive the material; registered shaders live for the whole process.
    explicit Material(const Shader& shader, std::string name = "");
    // A material made from a material asset, its textures looked up through `resolveTexture` (textures it
    // cannot find are kept as placeholders under their path). Null with an error naming the asset when its
    // shader is not registered.
    static std::shared_ptr<Material> FromAsset(const MaterialAsset& asset, const TextureResolver& resolveTexture,
                                               std::string* error);

    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader& GetShader() const { return *shader_; }
    // Keeps the values of properties, switches and queue; only properties not set yet take the new defaults.
    void SetShader(const Shader& shader);

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int propertyId) const;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int propertyId, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int propertyId) const;

    void SetColor(std::string_view name, Color value);
    void SetColor(int propertyId, Color value);
    Color GetColor(std::string_view name) const;
    Color GetColor(int propertyId) const;

    void SetVector(std::string_view name, Vector4 value);
    void SetVector(int propertyId, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int propertyId) const;

    // Matrices are a kind of their own (no shader declares them): reading one never set gives the identity.
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetMatrix(int propertyId, const Matrix4x4& value);
    Matrix4x4 GetMatrix(std::string_view name) const;
    Matrix4x4 GetMatrix(int propertyId) const;

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int propertyId, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(int propertyId) const;

    // Shader keywords (variants the shader compiles in or out); all off at first.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& EnabledKeywords() const { return keywords_; }

    // Pass switches by pass name; every pass is on until switched off.
    void SetPassEnabled(std::string_view passName, bool enabled);
    bool IsPassEnabled(std::string_view passName) const;

    // The material's own queue, or the shader's while none is set (SetRenderQueue(-1) goes back to it).
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }

private:
    struct Property {
        int id;
        MaterialValue value;
    };

    const MaterialValue* Find(int propertyId) const;
    MaterialValue& Slot(int propertyId);
    void AddShaderDefaults();

    const Shader* shader_;
    std::string name_;
    std::vector<Property> properties_;
    struct MatrixProperty {
        int id;
        Matrix4x4 value;
    };
    std::vector<MatrixProperty> matrices_;
    std::vector<std::string> keywords_;
    std::vector<std::string> disabledPasses_;
    int renderQueue_ = -1;
};

}  // namespace eng
