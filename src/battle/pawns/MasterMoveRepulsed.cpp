/*
 * Plays the hero's throw-back one step per Update call, moving first and shrinking the step
 * afterwards, until IsOver finds the step count reached.
 */
#include "src/battle/pawns/MasterMoveRepulsed.h"

#include "engine/physics/CharacterMover.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"MasterMoveRepulsed", "Update"};
eng::bind::PatchSlot kPatchIsOver{"MasterMoveRepulsed", "IsOver"};
}  // namespace

MasterMoveRepulsed::MasterMoveRepulsed(eng::CharacterMover& controller, const eng::Vector3& direction, float distance)
    : controller_(&controller), direction_(direction.Normalized()), step_(distance) {}

void MasterMoveRepulsed::Update() {
    if (kPatchUpdate.Run(this)) return;
    // With a distance of 2 the steps are 2, 1 and 0.5, together 3.5. The count rises even without
    // a mover, so the throw-back still ends.
    if (controller_) controller_->Move(direction_ * step_);
    step_ *= BattleData::MoveRepulsedDisRate;
    ++count_;
}

bool MasterMoveRepulsed::IsOver() {
    if (auto patched = kPatchIsOver.Run<bool>(this)) return *patched;
    return count_ >= BattleData::MoveRepulsedCount;
}

}  // namespace thimbra
