/*
 * Carries a monster straight on, one guarded step per frame, and on a block either reports it or
 * bounces. The direction is the state that lasts between frames: a bounce rewrites it, and later
 * steps follow it.
 */
#include "src/battle/pawns/MonsterMoveToDir.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MonsterMoveToDir", "Update"};
eng::bind::PatchSlot kPatchStop{"MonsterMoveToDir", "Stop"};
eng::bind::PatchSlot kPatchCanBeRepulsed{"MonsterMoveToDir", "CanBeRepulsed"};
}  // namespace

MonsterMoveToDir::MonsterMoveToDir(MonsterScript& monster, const eng::Vector3& direction, float speed, int collideMask,
                                   bool bounce)
    : monster_(monster), direction_(direction.Normalized()), speed_(speed), collideMask_(collideMask), bounce_(bounce) {}

MoveResult MonsterMoveToDir::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    eng::PhysicsHit hit;
    // The speed goes through the monster on each frame, so a changed rate acts on a move already
    // running.
    if (monster_.GuardedMove(direction_ * monster_.Speed(speed_) * deltaTime, collideMask_, &hit)) return MoveResult::None;
    if (!bounce_) return MoveResult::Blocked;
    // Going (0.6, 0, 0.8) into a wall with normal (-1, 0, 0) gives (-0.6, 0, 0.8): the part into
    // the wall flips, the rest stays.
    const eng::Vector3 reflected = eng::Reflect(direction_, hit.normal);
    // Height is dropped and the length restored to 1, otherwise a sloping surface would slow the
    // monster.
    direction_ = eng::Vector3{reflected.x, 0, reflected.z}.Normalized();
    monster_.TurnTowards(monster_.GetTransform().Position() + direction_, BattleData::MonsterLookAtTime);
    return MoveResult::None;
}

void MonsterMoveToDir::Stop() {
    if (kPatchStop.Run(this)) return;
}

bool MonsterMoveToDir::CanBeRepulsed() {
    if (auto patched = kPatchCanBeRepulsed.Run<bool>(this)) return *patched;
    return true;
}

}  // namespace thimbra
