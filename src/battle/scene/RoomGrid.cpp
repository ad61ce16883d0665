/*
 * Stores a tile's position and finds its box renderer anew for each colour change, so a changed
 * path takes effect at once.
 */
#include "src/battle/scene/RoomGrid.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace thimbra {

void RoomGrid::Init(int gridRow, int gridCol) {
    row = gridRow;
    col = gridCol;
}

eng::Renderer* RoomGrid::Box() const {
    if (boxPath_.empty()) return Owner().GetComponent<eng::Renderer>();
    // A path that leads nowhere gives null; the tile's own renderer is used only when no path is
    // set.
    eng::Transform* box = GetTransform().Find(boxPath_);
    return box ? box->Owner().GetComponent<eng::Renderer>() : nullptr;
}

void RoomGrid::SetColor(const eng::Color& color) {
    eng::Renderer* box = Box();
    if (!box) return;
    if (eng::Material* material = box->GetMaterial()) material->SetColor("_Color", color);
}

}  // namespace thimbra
