/*
 * Keeps the material slots and a parallel list of flags that tells which slots hold a private
 * copy. The setters clear a slot's flag when they replace its material, and GetMaterials copies
 * the unflagged ones, so both lists must keep the same length.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace eng {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsInstance_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownsInstance_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        ownsInstance_.front() = false;
    }
}

// GetMaterials has to run first: it puts the instance into the front slot that is read here. It
// copies the other slots' materials too.
Material* Renderer::GetMaterial() { return GetMaterials().empty() ? nullptr : materials_.front().get(); }

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (!materials_[i] || ownsInstance_[i]) continue;
        auto instance = std::make_shared<Material>(*materials_[i]);
        instance->SetName(materials_[i]->Name() + " (Instance)");
        materials_[i] = std::move(instance);
        ownsInstance_[i] = true;
    }
    return materials_;
}

Bounds Renderer::WorldBounds() const { return localBounds_.Transformed(GetTransform().LocalToWorld()); }

}  // namespace eng
