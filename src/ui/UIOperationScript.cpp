/*
 * Turns taps on a child button into OnOperate and keeps the element over its target. OnCreate
 * connects the button, Init finds the text and places the element once, and OnLateFrame repeats
 * the placing. SetText changes nothing until Init has found a text.
 */
#include "src/ui/UIOperationScript.h"

#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "src/base/GameObjectTool.h"
#include "src/ui/UIFollow.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("UIOperationScript", "Init");
const eng::bind::PatchSlot kPatchSetText("UIOperationScript", "SetText");
const eng::bind::PatchSlot kPatchDispose("UIOperationScript", "Dispose");

}  // namespace

void UIOperationScript::OnCreate() {
    eng::SceneObject* content = GameObjectTool::Find(&Owner(), "content");
    if (!content) return;
    content->GetTransform().SetLocalRotation(eng::Quaternion::Identity());
    _button = content->GetComponent<eng::Button>();
    // The listener is held by the button, so it captures a checked reference and raises nothing
    // once this component is gone.
    if (_button) _button->onClick.AddListener([self = eng::Ref<UIOperationScript>(this)] {
        if (self) self->OnOperate.Invoke();
    });
}

void UIOperationScript::Init(eng::RectTransform* parentRect, eng::SceneObject* target) {
    if (kPatchInit.Run(this, parentRect, target)) return;
    _parentRect = parentRect;
    _rectTransform = &eng::RectTransform::Of(Owner());
    _targetTrans = target ? &target->GetTransform() : nullptr;
    eng::SceneObject* text = GameObjectTool::Find(&Owner(), "content/m_text");
    _text = text ? text->GetComponent<eng::MeshText>() : nullptr;
    FollowTarget(_targetTrans, _parentRect, _rectTransform, _offsetY);
}

void UIOperationScript::SetText(const std::string& text) {
    if (kPatchSetText.Run(this, text)) return;
    if (_text) _text->SetText(text);
}

void UIOperationScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    // Listeners added by others go too. Only OnCreate adds this component's own, so a later Init
    // does not bring taps back.
    if (_button) _button->onClick.RemoveAllListeners();
    _button = nullptr;
}

void UIOperationScript::OnLateFrame() { FollowTarget(_targetTrans, _parentRect, _rectTransform, _offsetY); }

}  // namespace thimbra
