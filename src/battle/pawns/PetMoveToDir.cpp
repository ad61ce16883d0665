/*
 * Turns a direction and a speed into one guarded capsule step per frame.
 */
#include "src/battle/pawns/PetMoveToDir.h"

#include "engine/script/PatchCall.h"
#include "src/battle/pawns/PetScript.h"

namespace thimbra {
namespace {
const eng::bind::PatchSlot kPatchUpdate{"PetMoveToDir", "Update"};
const eng::bind::PatchSlot kPatchStop{"PetMoveToDir", "Stop"};
}  // namespace

// The height is dropped before normalizing, so a slope does not cost speed: (3, 5, 4) becomes
// (0.6, 0, 0.8).
PetMoveToDir::PetMoveToDir(PetScript& pet, const eng::Vector3& direction, float speed, int collideMask)
    : pet_(pet), direction_(eng::Vector3{direction.x, 0, direction.z}.Normalized()), speed_(speed), collideMask_(collideMask) {}

MoveResult PetMoveToDir::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<MoveResult>(this, deltaTime)) return *patched;
    // A speed_ of 4 at a deltaTime of 0.05 asks for a step of 0.2.
    return pet_.PetCapsuleMove(direction_ * speed_ * deltaTime, collideMask_) ? MoveResult::None : MoveResult::Blocked;
}

void PetMoveToDir::Stop() {
    if (kPatchStop.Run(this)) return;
}

}  // namespace thimbra
