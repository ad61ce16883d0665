#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class MeshText;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// The speech bubble of a story line above a character: it follows the character, slides its background ("bg")
// sideways to keep it within the visible width, grows the background to the height of its text ("bg/m_text"),
// opens sideways, and types its text out over 30 frames after a short pause.
class UIPlotDialogScript : public eng::Component {
public:
    static constexpr float kOpenDuration = 0.4f;
    static constexpr int kTypingSteps = 30;
    static constexpr float kTextPadding = 34;
    static constexpr float kMinBgHeight = 90;

    // Its own rectangle, the background and the text.
    void OnCreate() override;
    void Init(eng::RectTransform* parentRect, eng::SceneObject* target);
    // Opens the bubble sideways from nothing.
    void ShowBgAnim();
    void ShowText(const std::string& text);
    // Forgets the target and the parent: the bubble stops moving.
    void Dispose();

    // Follows, then sizes the background.
    void OnLateFrame() override;

    // ----- fields, as the scripts see them -----
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Transform> _targetTrans;
    eng::Ref<eng::RectTransform> _bgTransform;
    eng::Ref<eng::RectTransform> _textTransform;
    eng::Ref<eng::MeshText> _text;
    float _yOffset = 100;
    float _dialogWidth = 440;
    float _maxX = (730 - 440) * 0.5f;
    float showTextDelay = 0.3f;

private:
    void Follow();
    void ResizeBg();
    void OpenSideways();
    eng::Routine TypeText(std::string text);
};

}  // namespace thimbra
