/*
 * Moves and turns pawns through static helpers that keep no state of their own. CapsuleMove tests
 * the whole step first and then takes all of it or none. AimStep goes through LevelLook, so a
 * target without a level direction leaves the rotation alone, while TurnTowards hands the turn to
 * a tween that the caller holds.
 */
#include "src/battle/pawns/PawnMotion.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "src/battle/BattleData.h"
#include "src/battle/RaycastTool.h"

namespace thimbra {
namespace {
const eng::Vector3 kRayLift{0, 0.5f, 0};
}  // namespace

bool PawnMotion::CapsuleMove(eng::Transform& root, const eng::CapsuleCollider* body, float radius,
                             const eng::Vector3& motion, int layerMask, eng::PhysicsHit* hit) {
    if (layerMask > 0) {
        const float length = motion.Length();
        const eng::Vector3 direction = motion.Normalized();
        eng::PhysicsHit found;
        eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(eng::Engine::Get());
        // The ray is tried first and the sweep runs only if it met nothing, so `found` describes
        // the first test that hit. With radius 0.5 and a motion 0.2 long, the ray reaches 0.7 plus
        // PawnMinDistance.
        const bool blocked =
            physics.Raycast(root.Position() + kRayLift, direction, radius + length + BattleData::PawnMinDistance,
                            layerMask, &found) ||
            (body && RaycastTool::CapsuleCastHit(*body, direction, found, length + BattleData::PawnMinDistance,
                                                 layerMask));
        if (blocked) {
            if (hit) *hit = found;
            return false;
        }
    }
    root.Translate(motion, true);
    return true;
}

bool PawnMotion::LevelLook(const eng::Vector3& from, const eng::Vector3& target, eng::Quaternion& look) {
    const eng::Vector3 level{target.x - from.x, 0, target.z - from.z};
    // A zero vector gives no direction to look along, so `look` stays unwritten.
    if (level.LengthSquared() <= 0) return false;
    look = eng::Quaternion::LookRotation(level);
    return true;
}

void PawnMotion::AimStep(eng::Transform& transform, const eng::Vector3& target, float t) {
    eng::Quaternion look;
    // The share is of the angle still left: with t = 0.5, a level 90 degree turn leaves 45, then
    // 22.5.
    if (LevelLook(transform.Position(), target, look)) transform.SetRotation(eng::Slerp(transform.Rotation(), look, t));
}

void PawnMotion::TurnTowards(eng::Transform& transform, eng::Tween& running, const eng::Vector3& point,
                             float duration, eng::Ease ease) {
    // Must come before the assignment, which overwrites the only handle to the old turn held here.
    running.Kill();
    running = eng::Tweens::LookAt(transform, point, duration, ease);
}

}  // namespace thimbra
