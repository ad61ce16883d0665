/*
 * Chases a transform by working out the way to it afresh on each frame. Update makes one guarded
 * step straight at the target and, if that is blocked, a second one along the surface it hit,
 * within the same frame.
 */
#include "src/battle/pawns/MonsterMoveToTarget.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MonsterMoveToTarget", "Update"};
eng::bind::PatchSlot kPatchStop{"MonsterMoveToTarget", "Stop"};
eng::bind::PatchSlot kPatchCanBeRepulsed{"MonsterMoveToTarget", "CanBeRepulsed"};
}  // namespace

MonsterMoveToTarget::MonsterMoveToTarget(MonsterScript& monster, eng::Transform& target, float speed, int collideMask)
    : monster_(monster), target_(&target), speed_(speed), collideMask_(collideMask) {}

MoveResult MonsterMoveToTarget::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    // None rather than Failed, so the move lasts until its time runs out.
    if (!target_) return MoveResult::None;
    const eng::Vector3 goal = target_->Position();
    const eng::Vector3 to = goal - monster_.GetTransform().Position();
    monster_.TurnTowards(goal, BattleData::MonsterLookAtTime);
    const float step = monster_.Speed(speed_) * deltaTime;
    eng::PhysicsHit hit;
    if (monster_.GuardedMove(to.Normalized() * step, collideMask_, &hit)) return MoveResult::None;
    // The mean of the way and its reflection cancels the part into the surface: for (3, 0, 4) and
    // normal (-1, 0, 0) the reflection is (-3, 0, 4) and the mean (0, 0, 4).
    const eng::Vector3 along = (eng::Reflect(to, hit.normal) + to) / 2;
    // Normalized, so the slide covers a full step however flat the angle.
    const eng::Vector3 slide = eng::Vector3{along.x, 0, along.z}.Normalized();
    // Head on, nothing of the way lies along the surface: that is no way out either.
    if (slide.LengthSquared() <= 0) return MoveResult::Blocked;
    return monster_.GuardedMove(slide * step, collideMask_) ? MoveResult::None : MoveResult::Blocked;
}

void MonsterMoveToTarget::Stop() {
    if (kPatchStop.Run(this)) return;
}

bool MonsterMoveToTarget::CanBeRepulsed() {
    if (auto patched = kPatchCanBeRepulsed.Run<bool>(this)) return *patched;
    return true;
}

}  // namespace thimbra
