#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace eng {
class Material;
class SceneObject;
}  // namespace eng

namespace thimbra {

// The character materials of a pawn, collected once from every mesh and skinned-mesh renderer of the pawn's
// object and its descendants (inactive ones too). Each entry is the renderer's own material instance, so a
// change never reaches the shared asset; renderers without a material, or whose material uses another shader
// than "Thimbra/Character", are left out. The set keeps the instances alive even if a renderer goes away first.
class PawnMaterialSet {
public:
    static constexpr const char* kShaderName = "Thimbra/Character";
    static constexpr const char* kOutlinePass = "Always";

    explicit PawnMaterialSet(eng::SceneObject& pawn);

    void SetRimLight(eng::Color color, float power);
    void SetOutline(bool enabled);
    void SetDissolveRate(float rate);
    // Whole again: outline on, dissolve rate 0, edge width 0.02.
    void ResetDissolve();
    // The dark puppet silhouette: black colour, a dull red rim light of strength 1.75.
    void SetPuppetLook();

    std::size_t Count() const { return materials_.size(); }

private:
    std::vector<std::shared_ptr<eng::Material>> materials_;
};

}  // namespace thimbra
