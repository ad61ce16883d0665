/*
 * Moves a transform by frame steps and lets the clock, not the distance to the point, decide when
 * the flight ends.
 */
#include "src/battle/room/FxStraightTargetFly.h"

#include "engine/core/Engine.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchUpdate{"FxStraightTargetFly", "Update"};

}  // namespace

FxStraightTargetFly::FxStraightTargetFly(eng::Transform& transform, const eng::Vector3& direction, float speed,
                                         float endTime)
    : transform_(&transform), direction_(direction.Normalized()), speed_(speed), endTime_(endTime) {}

bool FxStraightTargetFly::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<bool>(this, deltaTime)) return *patched;
    eng::Transform* transform = transform_.Get();
    // Written as a negated <= so that a NaN end time ends the flight at once, as when a zero
    // distance was divided by a zero speed.
    if (!transform || !(eng::Engine::Get().GetClock().Time() <= endTime_)) return false;
    transform->SetPosition(transform->Position() + direction_ * speed_ * deltaTime);
    return true;
}

}  // namespace thimbra
