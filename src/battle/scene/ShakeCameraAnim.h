#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace thimbra {

// One short directional shake of the camera rig at a time: the "Shake" child of the object tagged
// "GameCameraRoot" holds at its origin until frame N, jumps to the full offset at N, swings back to half of
// it on the other side at 2N and returns to the origin at 3N. A running shake is never restarted. A fresh
// shake is not over: its first step ends it (origin), after which Start is accepted. Without the rig the
// shake has no node and moves nothing. Main thread only.
class ShakeCameraAnim {
public:
    // Looks the shake node up in the loaded scenes.
    ShakeCameraAnim();
    explicit ShakeCameraAnim(eng::Transform* shakeNode);

    // Pushes the camera against bulletDir by range; ignored while a shake runs.
    void Start(const eng::Vector3& bulletDir, float range, int frame);
    // One frame of the shake (nothing while over).
    void Update();
    // Back to the origin, over.
    void Stop();

    bool IsOver() const { return over_; }
    int Frame() const { return frame_; }
    const eng::Vector3& ToLocalPos() const { return toLocalPos_; }
    const eng::Vector3& InverseToLocalPos() const { return inverseToLocalPos_; }
    eng::Transform* ShakeNode() const { return shakeNode_.Get(); }

    // The "Shake" child of the "GameCameraRoot" object, or null.
    static eng::Transform* FindShakeNode();

private:
    void SetNodePosition(const eng::Vector3& position);

    eng::Ref<eng::Transform> shakeNode_;
    int frame_ = 0;
    bool over_ = false;
    eng::Vector3 toLocalPos_;
    int toLocalPosFrame_ = 0;
    eng::Vector3 inverseToLocalPos_;
    int inverseToLocalPosFrame_ = 0;
    int overFrame_ = 0;
};

}  // namespace thimbra
