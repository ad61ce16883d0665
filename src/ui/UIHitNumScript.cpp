/*
 * Shows a number over a target by remembering a world position and converting it to the parent
 * rectangle each late frame. Init must come first, since it finds the rectangle and the critical
 * mark that the other methods use. Show and SetCrit change the look, while StopFollow affects the
 * position alone.
 */
#include "src/ui/UIHitNumScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "src/base/GameObjectTool.h"
#include "src/ui/UITool.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("UIHitNumScript", "Init");
const eng::bind::PatchSlot kPatchShow("UIHitNumScript", "Show");
const eng::bind::PatchSlot kPatchSetCrit("UIHitNumScript", "SetCrit");
const eng::bind::PatchSlot kPatchStopFollow("UIHitNumScript", "StopFollow");

}  // namespace

void UIHitNumScript::Init(eng::RectTransform* parentRect, eng::SceneObject* target, const eng::Vector3& offset) {
    if (kPatchInit.Run(this, parentRect, target, offset)) return;
    _parentRect = parentRect;
    _rectTransform = &eng::RectTransform::Of(Owner());
    _targetTrans = target ? &target->GetTransform() : nullptr;
    _followOffset = offset;
    _crit = GameObjectTool::Find(&Owner(), "m_text/crit");
    // The mark starts hidden, so SetCrit(true) has to come after Init to have an effect.
    if (_crit) _crit->SetActive(false);
    Follow();
}

void UIHitNumScript::Show(const std::string& animTrigger, const std::string& text) {
    if (kPatchShow.Run(this, animTrigger, text)) return;
    eng::SceneObject* number = GameObjectTool::Find(&Owner(), "m_text");
    if (!number) return;
    // Text, animator and canvas group are each optional; a missing one does not stop the others.
    if (auto* mesh = number->GetComponent<eng::MeshText>()) mesh->SetText(text);
    if (auto* animator = number->GetComponent<eng::Animator>()) animator->SetTrigger(animTrigger);
    if (auto* group = number->GetComponent<eng::CanvasGroup>()) group->SetAlpha(0);
}

void UIHitNumScript::SetCrit(bool enable) {
    if (kPatchSetCrit.Run(this, enable)) return;
    if (_crit) _crit->SetActive(enable);
}

void UIHitNumScript::StopFollow() {
    if (kPatchStopFollow.Run(this)) return;
    // _targetPosition keeps its last value, and Follow goes on converting it. The number thus
    // holds its place in the world, not on the screen, when the camera moves.
    _targetTrans = nullptr;
}

void UIHitNumScript::OnLateFrame() { Follow(); }

void UIHitNumScript::Follow() {
    // The offset is added in world space, before the conversion, unlike the offset in
    // FollowTarget.
    if (const eng::Transform* target = _targetTrans.Get()) _targetPosition = target->Position() + _followOffset;
    eng::Vector2 local;
    if (_rectTransform && UITool::CheckWorldPositionToLocalRect(_parentRect.Get(), _targetPosition, local)) {
        _rectTransform->SetAnchoredPosition(local);
    }
}

}  // namespace thimbra
