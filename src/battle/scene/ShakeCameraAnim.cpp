/*
 * Plays a three-step camera kick counted in Update calls. Start works out both offsets and the
 * three frame marks, Update compares the counter with them, and Stop puts the node back and opens
 * the way for the next Start.
 */
#include "src/battle/scene/ShakeCameraAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "src/battle/Tag.h"

namespace thimbra {

eng::Transform* ShakeCameraAnim::FindShakeNode() {
    eng::SceneObject* root = eng::Engine::Get().FindWithTag(Tag::GameCameraRoot);
    return root ? root->GetTransform().Find("Shake") : nullptr;
}

ShakeCameraAnim::ShakeCameraAnim() : ShakeCameraAnim(FindShakeNode()) {}

ShakeCameraAnim::ShakeCameraAnim(eng::Transform* shakeNode) : shakeNode_(shakeNode) {}

// A zero bulletDir gives no useful direction; the offset depends on what Normalized makes of it.
void ShakeCameraAnim::Start(const eng::Vector3& bulletDir, float range, int frame) {
    if (!over_) return;
    const eng::Vector3 away = -bulletDir.Normalized();
    if (eng::Transform* node = shakeNode_.Get()) {
        toLocalPos_ = node->InverseTransformPoint(node->Position() + away * range);
    } else {
        toLocalPos_ = away * range;
    }
    // With frame = 4 the node moves at updates 4 and 8 and is back at 12. With frame = 0 the first
    // update already stops the shake, so no offset shows.
    toLocalPosFrame_ = frame;
    inverseToLocalPos_ = toLocalPos_ * -0.5f;
    frame_ = 0;
    over_ = false;
    inverseToLocalPosFrame_ = 2 * frame;
    overFrame_ = 3 * frame;
}

void ShakeCameraAnim::Update() {
    if (over_) return;
    ++frame_;
    if (frame_ == toLocalPosFrame_) {
        SetNodePosition(toLocalPos_);
    } else if (frame_ == inverseToLocalPosFrame_) {
        SetNodePosition(inverseToLocalPos_);
    } else if (frame_ >= overFrame_) {
        Stop();
    }
}

void ShakeCameraAnim::Stop() {
    SetNodePosition(eng::Vector3{});
    over_ = true;
}

void ShakeCameraAnim::SetNodePosition(const eng::Vector3& position) {
    if (eng::Transform* node = shakeNode_.Get()) node->SetLocalPosition(position);
}

}  // namespace thimbra
