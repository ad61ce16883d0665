/*
 * Pushes a monster back by a shrinking step per Update call, independent of the frame time. The
 * caller runs Update and then asks IsOver, which compares the steps made with the configured
 * count.
 */
#include "src/battle/pawns/MonsterMoveRepulsed.h"

#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MonsterMoveRepulsed", "Update"};
eng::bind::PatchSlot kPatchStop{"MonsterMoveRepulsed", "Stop"};
eng::bind::PatchSlot kPatchCanBeRepulsed{"MonsterMoveRepulsed", "CanBeRepulsed"};
eng::bind::PatchSlot kPatchIsOver{"MonsterMoveRepulsed", "IsOver"};
}  // namespace

MonsterMoveRepulsed::MonsterMoveRepulsed(MonsterScript& monster, const eng::Vector3& direction, float distance)
    : monster_(monster), direction_(direction.Normalized()), step_(distance), collideMask_(monster.BlockMask()) {}

MoveResult MonsterMoveRepulsed::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    // The result is ignored: a blocked step still shrinks the next one and still counts, so the
    // push ends on time even against a wall.
    monster_.GuardedMove(direction_ * step_, collideMask_);
    // With a distance of 0.4 the steps are 0.4, 0.2 and 0.1, at most 0.7 in all.
    step_ *= BattleData::MoveRepulsedDisRate;
    ++count_;
    return MoveResult::None;
}

void MonsterMoveRepulsed::Stop() {
    if (kPatchStop.Run(this)) return;
}

bool MonsterMoveRepulsed::CanBeRepulsed() {
    if (auto patched = kPatchCanBeRepulsed.Run<bool>(this)) return *patched;
    return true;
}

bool MonsterMoveRepulsed::IsOver() {
    if (auto patched = kPatchIsOver.Run<bool>(this)) return *patched;
    return count_ >= BattleData::MoveRepulsedCount;
}

}  // namespace thimbra
