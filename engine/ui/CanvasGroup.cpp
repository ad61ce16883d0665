/*
 * Limits the alpha and decides, climbing from an object to its root, whether controls may react.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"

namespace eng {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        for (const CanvasGroup* group : at->Owner().GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // Tested before ignoreParentGroups_, so a group that forbids interaction does so even
            // when it ignores its parents.
            if (!group->interactable_) return false;
            if (group->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace eng
