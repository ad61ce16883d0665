/*
 * Keeps a plate placed relative to its target. Init stores both rectangles and the target's
 * transform and follows once, so the plate does not wait for the first late frame; OnLateFrame
 * repeats that step. Dispose clears all three references. Init and Dispose skip their bodies when
 * a patch runs.
 */
#include "src/ui/UINameplateScript.h"

#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIFollow.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("UINameplateScript", "Init");
const eng::bind::PatchSlot kPatchDispose("UINameplateScript", "Dispose");

}  // namespace

void UINameplateScript::Init(eng::RectTransform* parentRect, eng::SceneObject* target) {
    if (kPatchInit.Run(this, parentRect, target)) return;
    _parentRect = parentRect;
    _rectTransform = &eng::RectTransform::Of(Owner());
    _targetTrans = target ? &target->GetTransform() : nullptr;
    FollowTarget(_targetTrans, _parentRect, _rectTransform, _offsetY);
}

void UINameplateScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    _parentRect = nullptr;
    _rectTransform = nullptr;
    _targetTrans = nullptr;
}

void UINameplateScript::OnLateFrame() { FollowTarget(_targetTrans, _parentRect, _rectTransform, _offsetY); }

}  // namespace thimbra
