#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// A floating hint over a target, following it every frame after all movement at the offset Init gives it.
class UIHintScript : public eng::Component {
public:
    void Init(eng::RectTransform* parentRect, eng::SceneObject* target, float offsetY);

    void OnLateFrame() override;

    float _offsetY = 100;  // always replaced by Init

private:
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Transform> _targetTrans;
};

}  // namespace thimbra
