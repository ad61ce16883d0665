#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"

namespace eng {

class Material;

// Base of the components that draw: a list of material slots and a world-space box around what they draw.
// A renderer is drawn while it is enabled on an active object.
//
// Slots hold shared materials until someone asks for the renderer's own (GetMaterial / GetMaterials): then
// each shared material is copied once into an instance that belongs to this renderer alone, the slots hold
// the instances from then on (also for SharedMaterials), and later calls return the same instances. A slot
// given a shared material again holds that one until its own copy is asked for.
class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot, or null when there is none.
    std::shared_ptr<Material> SharedMaterial() const;
    // Replaces the first slot (adds it to an empty list).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first slot's material; null when that slot is empty.
    Material* GetMaterial();
    // This renderer's own copies of all slots (empty slots stay empty).
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    // Whether slot `index` holds this renderer's own copy.
    bool IsMaterialInstance(std::size_t index) const { return index < ownsInstance_.size() && ownsInstance_[index]; }

    // The box around what the renderer draws, in the object's local space (from the model asset or the
    // template); renderers that draw world-space points compute their box instead.
    const Bounds& LocalBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
    // The box around what the renderer draws, in world space.
    virtual Bounds WorldBounds() const;

    // Which of the scene's baked lightmaps (RenderSystem::Lightmaps) lights this renderer; -1 for none.
    int LightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    // Where the renderer lies in its lightmap: scale (x, y) and offset (z, w) of its lightmap coordinates.
    Vector4 LightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(Vector4 scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownsInstance_;  // by slot
    Bounds localBounds_{{}, {0.5f, 0.5f, 0.5f}};
    int lightmapIndex_ = -1;
    Vector4 lightmapScaleOffset_{1, 1, 0, 0};
};

}  // namespace eng
