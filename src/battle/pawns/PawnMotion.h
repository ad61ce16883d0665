#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {
class CapsuleCollider;
class Transform;
struct PhysicsHit;
}  // namespace eng

namespace thimbra {

// The motions monsters and the pet share: the guarded capsule move, the level look, the aim step and the
// tweened turn.
class PawnMotion {
public:
    // With a mask above 0: a ray from the root's position raised by 0.5, of length radius + |motion| +
    // PawnMinDistance, then the body capsule swept |motion| + PawnMinDistance, both along the motion and
    // against the mask; if either meets something the root stays where it is, `hit` (when given) says what
    // blocked, and the answer is false. Otherwise (and always with a mask of 0) the root is translated by
    // the motion in world space. A body of null skips the capsule sweep.
    static bool CapsuleMove(eng::Transform& root, const eng::CapsuleCollider* body, float radius,
                            const eng::Vector3& motion, int layerMask, eng::PhysicsHit* hit);

    // The rotation whose forward axis looks level from `from` towards `target`; false when the target lies
    // straight above or below (no level direction).
    static bool LevelLook(const eng::Vector3& from, const eng::Vector3& target, eng::Quaternion& look);
    // Turns `transform` the share `t` of the way towards the level look at `target` (spherically).
    static void AimStep(eng::Transform& transform, const eng::Vector3& target, float t);

    // Starts a tweened turn of the forward axis towards `point`, killing the turn `running` held first so
    // that the newest turn is the only one.
    static void TurnTowards(eng::Transform& transform, eng::Tween& running, const eng::Vector3& point,
                            float duration, eng::Ease ease);
};

}  // namespace thimbra
