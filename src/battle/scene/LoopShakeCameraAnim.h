#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace thimbra {

// A continuous random shake of the camera rig's "Shake" node while something rumbles: every frame the node
// sits at a random point of the disc of radius `range` in its parent's x-y plane, until Stop puts it back at
// the origin. Over when made. Main thread only.
class LoopShakeCameraAnim {
public:
    // Looks the shake node up in the loaded scenes (see ShakeCameraAnim::FindShakeNode).
    LoopShakeCameraAnim();
    explicit LoopShakeCameraAnim(eng::Transform* shakeNode) : shakeNode_(shakeNode) {}

    // Starts, or changes the range of the running shake.
    void Start(float range);
    void Update();
    void Stop();

    bool IsOver() const { return over_; }
    float Range() const { return range_; }

private:
    eng::Ref<eng::Transform> shakeNode_;
    bool over_ = true;
    float range_ = 0;
};

}  // namespace thimbra
