/*
 * Flies a UI element between two others that may sit under different parents. Run moves the
 * element under the common root, expresses both ends as points of that root, and starts one tween
 * or a chain of two. Either way the last tween ends in the same arrival callback.
 */
#include "src/ui/UIFlyScript.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/UiTweens.h"
#include "src/battle/BattleRandom.h"
#include "src/ui/UITool.h"

namespace thimbra {

eng::Vector2 UIFlyScript::PointIn(eng::RectTransform& root, const eng::RectTransform& element) {
    const eng::Camera* camera = UITool::camera();
    const eng::ScreenPoint screen = eng::UiSpace::WorldToScreenPoint(camera, element.GetTransform().Position());
    eng::Vector2 local;
    eng::UiSpace::ScreenPointToLocalPointInRectangle(root, screen.position, camera, local);
    return local;
}

void UIFlyScript::Run(eng::RectTransform* root, eng::RectTransform* from, eng::RectTransform* to, bool spread) {
    if (!root || !from || !to) return;
    _selfRectTrans = &eng::RectTransform::Of(Owner());
    eng::Transform& transform = GetTransform();
    // Reparenting comes before the anchored position is set, because start and end are both points
    // of root.
    transform.SetParent(&root->GetTransform(), false);
    transform.SetLocalScale(eng::Vector3::One());
    transform.SetLocalPosition(eng::Vector3::Zero());
    const eng::Vector2 start = PointIn(*root, *from);
    const eng::Vector2 end = PointIn(*root, *to);
    eng::RectTransform& self = *_selfRectTrans;
    self.SetAnchoredPosition(start);
    const auto arrive = [owner = eng::Ref<UIFlyScript>(this)] {
        if (!owner) return;
        // Cleared before the event, so a listener that calls Run again does not have its new tween
        // wiped.
        owner->_tween = {};
        owner->onFlyComplete.Invoke();
    };
    if (!spread) {
        eng::UiTweens::AnchorPos(self, end, kStraightDuration).OnComplete(arrive);
        return;
    }
    // From a start of (100, 50), random offsets of -150 and 80 give a burst point of (-50, 130).
    const eng::Vector2 burst = start + eng::Vector2{BattleRandom::Range(-kBurstRange, kBurstRange), BattleRandom::Range(-kBurstRange, kBurstRange)};
    _tween = eng::UiTweens::AnchorPos(self, burst, kBurstDuration)
                 .SetSnapping(true)
                 .OnComplete([owner = eng::Ref<UIFlyScript>(this), end, arrive] {
                     // Checked again because the component may have gone during the burst.
                     if (owner && owner->_selfRectTrans) {
                         eng::UiTweens::AnchorPos(*owner->_selfRectTrans, end, kAfterBurstDuration).OnComplete(arrive);
                     }
                 });
}

}  // namespace thimbra
