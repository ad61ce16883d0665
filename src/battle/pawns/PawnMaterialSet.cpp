/*
 * Gathers the materials of a pawn that use the character shader, then writes rim light, outline,
 * dissolve and puppet values to all of them alike. The constructor fills the list once, so
 * renderers added later are not reached. The setters keep no copy of what they write: the last
 * write to a property wins, whichever method made it.
 */
#include "src/battle/pawns/PawnMaterialSet.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace thimbra {
namespace {

// Resolved once for the process: the per-frame writes compare no strings.
struct CharacterProperties {
    int rimColor = eng::Shader::PropertyToId("_RimColor");
    int rimPower = eng::Shader::PropertyToId("_RimPower");
    int dissolveRate = eng::Shader::PropertyToId("_DissolveRate");
    int edgeWidth = eng::Shader::PropertyToId("_EdgeWidth");
    int color = eng::Shader::PropertyToId("_Color");
};

// The local static is built on the first call, not at program load, so the property ids are looked
// up only when a setter first needs them.
const CharacterProperties& Properties() {
    static const CharacterProperties properties;
    return properties;
}

constexpr float kDefaultEdgeWidth = 0.02f;
const eng::Color kPuppetRim{140.0f / 255, 70.0f / 255, 70.0f / 255, 1};
constexpr float kPuppetRimPower = 1.75f;

template <class RendererType>
void CollectFrom(eng::SceneObject& pawn, std::vector<std::shared_ptr<eng::Material>>& out) {
    // The flag true asks for inactive children as well.
    for (RendererType* renderer : pawn.GetComponentsInChildren<RendererType>(true)) {
        const std::shared_ptr<eng::Material> shared = renderer->SharedMaterial();
        // Asked for only when it qualifies, so other renderers keep sharing their material.
        if (shared && shared->GetShader().Name() == PawnMaterialSet::kShaderName) {
            // Only the front material of a renderer joins the set; further slots stay untouched.
            out.push_back(renderer->GetMaterials().front());
        }
    }
}

}  // namespace

PawnMaterialSet::PawnMaterialSet(eng::SceneObject& pawn) {
    CollectFrom<eng::MeshRenderer>(pawn, materials_);
    CollectFrom<eng::SkinnedMeshRenderer>(pawn, materials_);
}

void PawnMaterialSet::SetRimLight(eng::Color color, float power) {
    for (const auto& material : materials_) {
        material->SetColor(Properties().rimColor, color);
        material->SetFloat(Properties().rimPower, power);
    }
}

void PawnMaterialSet::SetOutline(bool enabled) {
    for (const auto& material : materials_) material->SetPassEnabled(kOutlinePass, enabled);
}

void PawnMaterialSet::SetDissolveRate(float rate) {
    for (const auto& material : materials_) material->SetFloat(Properties().dissolveRate, rate);
}

void PawnMaterialSet::ResetDissolve() {
    for (const auto& material : materials_) {
        // Turns the outline on even if SetOutline(false) was called before, so a caller that wants
        // it off must say so again afterwards.
        material->SetPassEnabled(kOutlinePass, true);
        material->SetFloat(Properties().dissolveRate, 0);
        material->SetFloat(Properties().edgeWidth, kDefaultEdgeWidth);
    }
}

void PawnMaterialSet::SetPuppetLook() {
    for (const auto& material : materials_) {
        // No other method here writes this colour: a later SetRimLight replaces the rim but leaves
        // the pawn black.
        material->SetColor(Properties().color, eng::Color::Black());
        material->SetColor(Properties().rimColor, kPuppetRim);
        material->SetFloat(Properties().rimPower, kPuppetRimPower);
    }
}

}  // namespace thimbra
