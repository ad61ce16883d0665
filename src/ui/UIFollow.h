#pragma once

#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace thimbra {

// How the overlays keep over the things they follow, at Init and every frame after all movement: the target's
// world position converted into the parent rectangle (UITool) becomes the overlay's anchored position, raised
// by the overlay's vertical offset. Nothing happens when the target, the parent or the overlay is gone, and the
// overlay keeps its place when the conversion fails.
void FollowTarget(const eng::Ref<eng::Transform>& target, const eng::Ref<eng::RectTransform>& parent,
                  const eng::Ref<eng::RectTransform>& overlay, float offsetY);

}  // namespace thimbra
