#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// A name plate under an NPC or an object, following it every frame after all movement.
class UINameplateScript : public eng::Component {
public:
    void Init(eng::RectTransform* parentRect, eng::SceneObject* target);
    // Forgets the parent, its own rectangle and the target: the plate stops moving.
    void Dispose();

    void OnLateFrame() override;

    float _offsetY = -10;  // a template setting

private:
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Transform> _targetTrans;
};

}  // namespace thimbra
