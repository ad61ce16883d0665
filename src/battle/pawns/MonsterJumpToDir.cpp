/*
 * Moves a monster along a ballistic arc worked out from the start position and the elapsed time.
 * Update advances the time, asks PointAt for the place on the arc and moves by the difference from
 * where the monster really is, so a displacement is made up on the next frame.
 */
#include "src/battle/pawns/MonsterJumpToDir.h"

#include "engine/core/Transform.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnHeight.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MonsterJumpToDir", "Update"};
eng::bind::PatchSlot kPatchStop{"MonsterJumpToDir", "Stop"};
eng::bind::PatchSlot kPatchCanBeRepulsed{"MonsterJumpToDir", "CanBeRepulsed"};
}  // namespace

// The launch speed makes rise and fall cancel at `time`: for 2 s it is 1 × g, and g × 2 - g × 4 /
// 2 = 0.
MonsterJumpToDir::MonsterJumpToDir(MonsterScript& monster, const eng::Vector3& direction, float speed, float time)
    : monster_(monster),
      direction_(direction.Normalized()),
      speed_(speed),
      start_(monster.GetTransform().Position()),
      verticalSpeed_(time * 0.5f * BattleData::Gravity) {}

eng::Vector3 MonsterJumpToDir::PointAt(float elapsed) const {
    const float along = speed_ * elapsed;
    return {start_.x + along * direction_.x,
            start_.y + verticalSpeed_ * elapsed - BattleData::Gravity * elapsed * elapsed / 2,
            start_.z + along * direction_.z};
}

MoveResult MonsterJumpToDir::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    elapsed_ += deltaTime;
    // Mask 0 selects no layer, so nothing blocks the arc.
    monster_.GuardedMove(PointAt(elapsed_) - monster_.GetTransform().Position(), 0);
    return MoveResult::None;
}

void MonsterJumpToDir::Stop() {
    if (kPatchStop.Run(this)) return;
    SetHeight(monster_.GetTransform(), 0);
}

bool MonsterJumpToDir::CanBeRepulsed() {
    if (auto patched = kPatchCanBeRepulsed.Run<bool>(this)) return *patched;
    return false;
}

}  // namespace thimbra
