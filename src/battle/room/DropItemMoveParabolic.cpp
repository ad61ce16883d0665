/*
 * Computes a thrown item's position from the time since its current arc began, not by adding up
 * frame steps. Each touch of the ground either ends the move or restarts the arc from there with
 * halved speeds.
 */
#include "src/battle/room/DropItemMoveParabolic.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/room/DropItemScript.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchUpdate{"DropItemMoveParabolic", "Update"};
eng::bind::PatchSlot kPatchStop{"DropItemMoveParabolic", "Stop"};

constexpr float kGravity = BattleData::DropItemGravity;

float Now() { return eng::Engine::Get().GetClock().Time(); }

}  // namespace

DropItemMoveParabolic::DropItemMoveParabolic(DropItemScript& item, const eng::Vector3& target, float delayTime,
                                             float moveTime)
    : transform_(&item.GetTransform()), start_(item.GetTransform().Position()) {
    const eng::Vector3 ground{target.x - start_.x, 0, target.z - start_.z};
    direction_ = ground.Normalized();
    startTime_ = Now() + delayTime;
    moveTime_ = moveTime;
    horizontalSpeed_ = ground.Length() / moveTime;
    // Height gained is v * t - g * t * t / 2, which is zero again at t = 2 * v / g. With v =
    // moveTime / 2 * g that is moveTime: a throw of 0.8 s leaves at 0.4 * g.
    verticalSpeed_ = moveTime * 0.5f * kGravity;
}

bool DropItemMoveParabolic::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<bool>(this, deltaTime)) return *patched;
    eng::Transform* transform = transform_.Get();
    const float now = Now();
    // During the delay the item is not touched and the move counts as running.
    if (!transform || now < startTime_) return false;
    const float t = now - startTime_;
    const float x = start_.x + horizontalSpeed_ * t * direction_.x;
    const float z = start_.z + horizontalSpeed_ * t * direction_.z;
    const float rawY = start_.y + t * (2 * verticalSpeed_ - t * kGravity) * 0.5f;
    transform->SetPosition({x, std::max(rawY, 0.0f), z});
    // At t = 0 nothing has been thrown yet: an item on the ground is not touching down.
    if (rawY > 0 || t <= 0) return false;
    // Tests the speed the arc began with, before halving, so a speed equal to the minimum still
    // bounces.
    if (verticalSpeed_ < BattleData::DropItemBounceMinSpeed) return true;
    start_ = {x, 0, z};
    verticalSpeed_ *= 0.5f;
    horizontalSpeed_ *= 0.5f;
    startTime_ = now;
    return false;
}

void DropItemMoveParabolic::Stop() {
    if (kPatchStop.Run(this)) return;
}

}  // namespace thimbra
