/*
 * Changes single positions of a line and gives its points and box in world space, applying the
 * object's transform only while positions are local.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/PointsBounds.h"

namespace eng {

bool LineRenderer::SetPosition(std::size_t index, Vector3 position) {
    if (index >= positions_.size()) return false;
    positions_[index] = position;
    return true;
}

Vector3 LineRenderer::WorldPosition(std::size_t index) const {
    const Vector3 position = GetPosition(index);
    return useWorldSpace_ ? position : GetTransform().TransformPoint(position);
}

Bounds LineRenderer::WorldBounds() const {
    // Built once for the whole list; world-space positions go through the identity, so both cases
    // share one path.
    const Matrix4x4 toWorld = useWorldSpace_ ? Matrix4x4::Identity() : GetTransform().LocalToWorld();
    return BoundsOfPoints(positions_, [&](Vector3 position) { return toWorld.MultiplyPoint3x4(position); },
                          MaxWidth(), GetTransform().Position());
}

}  // namespace eng
