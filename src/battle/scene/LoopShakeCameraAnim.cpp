/*
 * Moves the shake node to a fresh random offset on each Update between Start and Stop.
 */
#include "src/battle/scene/LoopShakeCameraAnim.h"

#include "src/battle/BattleRandom.h"
#include "src/battle/scene/ShakeCameraAnim.h"

namespace thimbra {

LoopShakeCameraAnim::LoopShakeCameraAnim() : LoopShakeCameraAnim(ShakeCameraAnim::FindShakeNode()) {}

void LoopShakeCameraAnim::Start(float range) {
    over_ = false;
    range_ = range;
}

void LoopShakeCameraAnim::Update() {
    if (over_) return;
    const eng::Vector2 point = BattleRandom::InsideUnitCircle();
    // The offset replaces the last one instead of adding to it, so the node cannot drift: range
    // 0.2 and point (0.5, -0.5) give (0.1, -0.1, 0).
    if (eng::Transform* node = shakeNode_.Get()) node->SetLocalPosition({point.x * range_, point.y * range_, 0});
}

void LoopShakeCameraAnim::Stop() {
    if (eng::Transform* node = shakeNode_.Get()) node->SetLocalPosition(eng::Vector3{});
    over_ = true;
}

}  // namespace thimbra
