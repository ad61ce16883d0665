#pragma once
// Materials as stored in bundles (JSON), read into assets and made into materials.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/MaterialAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "fuzz/FuzzInput.h"

namespace eng::fuzz {

// The shader that fuzzed materials and templates name: "Fuzz/Lit", with passes "Base" and "Outline" and the
// properties _Color, _MainTex and _Cutoff.
inline const Shader& FuzzShader() {
    static const Shader& shader = [] () -> const Shader& {
        ShaderDescription lit;
        lit.passes = {"Base", "Outline"};
        lit.properties = {{"_Color", {MaterialValue::Kind::Vector, 0, {1, 1, 1, 1}, nullptr}},
                          {"_MainTex", {MaterialValue::Kind::Texture, 0, {}, nullptr}},
                          {"_Cutoff", {MaterialValue::Kind::Float, 0.5f, {}, nullptr}}};
        return Shader::Register("Fuzz/Lit", std::move(lit));
    }();
    return shader;
}

// Parses the JSON as a material asset and makes a material of it (textures stay placeholders), then reads every
// property back in each form. True when the material was made. Aborts (a finding) when a refusal says nothing,
// or the material loses a property or pass switch of its asset.
inline bool RunMaterial(std::string_view json) {
    FuzzShader();
    std::string error;
    const std::shared_ptr<MaterialAsset> asset = MaterialAsset::Parse("fuzz.mat", json, &error);
    if (!asset) {
        Require(!error.empty());
        return false;
    }
    const std::shared_ptr<Material> material = Material::FromAsset(*asset, Material::TextureResolver{}, &error);
    if (!material) {
        Require(!error.empty());
        return false;
    }
    for (const auto& [name, property] : asset->Properties()) {
        Require(material->HasProperty(name));
        material->GetFloat(name);
        material->GetColor(name);
        material->GetVector(name);
        material->GetTexture(name);
    }
    for (const auto& [pass, enabled] : asset->Passes()) Require(material->IsPassEnabled(pass) == enabled);
    const Material copy = *material;
    Require(copy.GetShader().Name() == asset->ShaderName());
    return true;
}

}  // namespace eng::fuzz
