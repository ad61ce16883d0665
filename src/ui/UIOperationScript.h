#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class MeshText;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// A tappable button over a target (talk, open, pick up): a tap on the button of its child "content" raises
// OnOperate. It follows its target every frame after all movement.
class UIOperationScript : public eng::Component {
public:
    // Straightens "content" and listens to its button.
    void OnCreate() override;
    // Takes the text at "content/m_text" if there is one, and follows once.
    void Init(eng::RectTransform* parentRect, eng::SceneObject* target);
    void SetText(const std::string& text);
    // Removes every tap listener from the button and forgets it.
    void Dispose();

    void OnLateFrame() override;

    eng::Event<> OnOperate;
    float _offsetY = -100;  // a template setting

private:
    eng::Ref<eng::Button> _button;
    eng::Ref<eng::MeshText> _text;
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Transform> _targetTrans;
};

}  // namespace thimbra
