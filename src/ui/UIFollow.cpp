/*
 * Converts the target's world position first and adds the offset afterwards, so the offset counts
 * in the parent rectangle's units and does not shrink or grow with the target's distance from the
 * camera.
 */
#include "src/ui/UIFollow.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UITool.h"

namespace thimbra {

void FollowTarget(const eng::Ref<eng::Transform>& target, const eng::Ref<eng::RectTransform>& parent,
                  const eng::Ref<eng::RectTransform>& overlay, float offsetY) {
    eng::Transform* followed = target.Get();
    eng::RectTransform* own = overlay.Get();
    if (!followed || !own) return;
    eng::Vector2 local;
    if (!UITool::CheckWorldPositionToLocalRect(parent.Get(), followed->Position(), local)) return;
    own->SetAnchoredPosition({local.x, local.y + offsetY});
}

}  // namespace thimbra
