/*
 * Keeps a hint over its target by handing the references stored in Init to FollowTarget.
 */
#include "src/ui/UIHintScript.h"

#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIFollow.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("UIHintScript", "Init");

}  // namespace

void UIHintScript::Init(eng::RectTransform* parentRect, eng::SceneObject* target, float offsetY) {
    // When the patch slot returns true the rest is skipped, including the storing of the
    // references that OnLateFrame uses.
    if (kPatchInit.Run(this, parentRect, target, offsetY)) return;
    _parentRect = parentRect;
    _rectTransform = &eng::RectTransform::Of(Owner());
    _targetTrans = target ? &target->GetTransform() : nullptr;
    _offsetY = offsetY;
    FollowTarget(_targetTrans, _parentRect, _rectTransform, _offsetY);
}

void UIHintScript::OnLateFrame() { FollowTarget(_targetTrans, _parentRect, _rectTransform, _offsetY); }

}  // namespace thimbra
