/*
 * Turns a dial to a given progress by a tween. The rectangle taken at creation is its target;
 * Dispose empties it, and SetProgress then changes nothing unless a script patch takes the call
 * over.
 */
#include "src/ui/LevelProgress.h"

#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/script/PatchCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchSetProgress("LevelProgress", "SetProgress");
const eng::bind::PatchSlot kPatchDispose("LevelProgress", "Dispose");

}  // namespace

void LevelProgress::OnCreate() {
    _rectTransform = &eng::RectTransform::Of(Owner());
    GetTransform().SetLocalRotation(eng::Quaternion::Identity());
}

void LevelProgress::SetProgress(float value) {
    if (kPatchSetProgress.Run(this, value)) return;
    if (!_rectTransform) return;
    const float progress = eng::Clamp01(value);
    // 0.25 gives 630 degrees, the same rotation as 270; 0.5 gives 540, the same as 180.
    const eng::Quaternion turn = eng::Quaternion::FromEuler(0, 0, 720 - 360 * progress);
    eng::Tweens::LocalRotate(_rectTransform->GetTransform(), turn, kTurnDuration).SetUnscaledTime(true);
}

void LevelProgress::Dispose() {
    if (kPatchDispose.Run(this)) return;
    _rectTransform = nullptr;
}

}  // namespace thimbra
