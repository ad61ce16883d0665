/*
 * Adds direction * speed * deltaTime to the transform each step, and reports the end natively only
 * when the transform is gone.
 */
#include "src/battle/room/FxStraightDirFly.h"

#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchUpdate{"FxStraightDirFly", "Update"};

}  // namespace

// The direction is normalized, so its length does not matter: {0, 0, 5} at speed 2 covers 2 units
// per second.
FxStraightDirFly::FxStraightDirFly(eng::Transform& transform, const eng::Vector3& direction, float speed)
    : transform_(&transform), direction_(direction.Normalized()), speed_(speed) {}

bool FxStraightDirFly::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<bool>(this, deltaTime)) return *patched;
    eng::Transform* transform = transform_.Get();
    if (!transform) return false;
    transform->SetPosition(transform->Position() + direction_ * speed_ * deltaTime);
    return true;
}

}  // namespace thimbra
