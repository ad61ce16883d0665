#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// A floating damage or heal number over a pawn: its child "m_text" shows the text and plays the animation the
// scripts name; "m_text/crit" marks a critical hit. It follows the pawn every frame after all movement, and
// stays where the pawn last was once the pawn is gone (or after StopFollow). It never hides itself.
class UIHitNumScript : public eng::Component {
public:
    void Init(eng::RectTransform* parentRect, eng::SceneObject* target, const eng::Vector3& offset);
    // Sets the text, fires the animation trigger and, with a canvas group on "m_text", sets its alpha to 0
    // (the animation brings it in).
    void Show(const std::string& animTrigger, const std::string& text);
    void SetCrit(bool enable);
    void StopFollow();

    void OnLateFrame() override;

    // ----- fields, as the scripts see them -----
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::Transform> _targetTrans;
    eng::Vector3 _targetPosition;
    eng::Vector3 _followOffset;
    eng::Ref<eng::SceneObject> _crit;

private:
    void Follow();
};

}  // namespace thimbra
