/*
 * Places, sizes and types a speech bubble. OnCreate finds the parts that Init, the late-frame
 * steps and the typing routine then use. Follow moves the root and slides the background, and
 * ResizeBg fits the background to the text, so it grows on late frames as lines are typed. Dispose
 * ends only the following; sizing and typing go on.
 */
#include "src/ui/UIPlotDialogScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Utf8.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "src/base/GameObjectTool.h"
#include "src/ui/UITool.h"

namespace thimbra {

void UIPlotDialogScript::OnCreate() {
    _rectTransform = &eng::RectTransform::Of(Owner());
    eng::SceneObject* bg = GameObjectTool::Find(&Owner(), "bg");
    _bgTransform = bg ? &eng::RectTransform::Of(*bg) : nullptr;
    eng::SceneObject* text = GameObjectTool::Find(&Owner(), "bg/m_text");
    _textTransform = text ? &eng::RectTransform::Of(*text) : nullptr;
    _text = text ? text->GetComponent<eng::MeshText>() : nullptr;
}

// ShowBgAnim sets x to 0 first, which gives this tween a width to open from.
void UIPlotDialogScript::OpenSideways() { eng::Tweens::ScaleX(GetTransform(), 1, kOpenDuration); }

void UIPlotDialogScript::Init(eng::RectTransform* parentRect, eng::SceneObject* target) {
    _parentRect = parentRect;
    _targetTrans = target ? &target->GetTransform() : nullptr;
    GetTransform().SetLocalScale(eng::Vector3::One());
    OpenSideways();
    if (_text) _text->SetText("");
    Follow();
}

void UIPlotDialogScript::ShowBgAnim() {
    GetTransform().SetLocalScale({0, 1, 1});
    OpenSideways();
}

void UIPlotDialogScript::ShowText(const std::string& text) { StartRoutine(TypeText(text)); }

void UIPlotDialogScript::Dispose() {
    _targetTrans = nullptr;
    _parentRect = nullptr;
}

void UIPlotDialogScript::OnLateFrame() {
    Follow();
    ResizeBg();
}

void UIPlotDialogScript::Follow() {
    const eng::Transform* target = _targetTrans.Get();
    if (!target || !_rectTransform) return;
    eng::Vector2 local;
    if (!UITool::CheckWorldPositionToLocalRect(_parentRect.Get(), target->Position(), local)) return;
    _rectTransform->SetAnchoredPosition({local.x, local.y + _yOffset});
    if (!_bgTransform) return;
    // The background's centre stays within [-_maxX, _maxX] of the parent while the root stays over the character.
    const float x = local.x;
    // With _maxX at 145, x = 200 gives -55 and x = -180 gives 35, so the centre lands on 145 or
    // -145; x = 100 gives 0.
    const float slide = x > _maxX ? _maxX - x : x < -_maxX ? -_maxX - x : 0.0f;
    _bgTransform->SetAnchoredPosition({slide, _bgTransform->AnchoredPosition().y});
}

void UIPlotDialogScript::ResizeBg() {
    if (!_bgTransform || !_textTransform) return;
    // A text 40 high needs 74 and gets the minimum of 90; one 80 high gets 114.
    const eng::Vector2 size{_dialogWidth, std::max(_textTransform->Size().y + kTextPadding, kMinBgHeight)};
    if (_bgTransform->SizeDelta() != size) _bgTransform->SetSizeDelta(size);
}

// Every text is complete after kTypingSteps steps, one a frame: long texts reveal several characters a step,
// short ones one character every few steps. An empty text has nothing to type.
eng::Routine UIPlotDialogScript::TypeText(std::string text) {
    co_await eng::Seconds{showTextDelay};
    // Counts characters, not bytes, so that a prefix does not cut a multi-byte character.
    const std::size_t total = eng::Utf8CharacterCount(text);
    if (total == 0) co_return;
    const float step = float(total) / float(kTypingSteps);
    float shown = 0;
    // 60 characters give a step of 2. The loop takes one step past the total, so rounding in the
    // sum cannot leave the last character out; the min below caps that overshoot.
    while (shown <= float(total)) {
        const float before = std::floor(shown);
        shown += step;
        const float now = std::floor(shown);
        if (now != before && _text) {
            _text->SetText(std::string(eng::Utf8Prefix(text, std::min(total, std::size_t(now)))));
        }
        co_await eng::EndOfFrame{};
    }
}

}  // namespace thimbra
