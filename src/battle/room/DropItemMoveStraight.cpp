/*
 * Steers an item towards a moving goal, recomputing the direction each step from where both are
 * now. The speed carries over between steps and is raised before it is used, so the first step is
 * already faster than the starting speed.
 */
#include "src/battle/room/DropItemMoveStraight.h"

#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/room/DropItemScript.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchUpdate{"DropItemMoveStraight", "Update"};
eng::bind::PatchSlot kPatchStop{"DropItemMoveStraight", "Stop"};

}  // namespace

DropItemMoveStraight::DropItemMoveStraight(DropItemScript& item, eng::Transform& target, const eng::Vector3& offset)
    : transform_(&item.GetTransform()),
      target_(&target),
      offset_(offset),
      speed_(BattleData::DropItemCollectSpeed) {}

bool DropItemMoveStraight::Update(float deltaTime) {
    if (auto patched = kPatchUpdate.Run<bool>(this, deltaTime)) return *patched;
    eng::Transform* transform = transform_.Get();
    const eng::Transform* target = target_.Get();
    // A lost transform or target reports the end, so the owning item clears the move and raises
    // onMoveEnd.
    if (!transform || !target) return true;
    speed_ += deltaTime * BattleData::DropItemCollectAcceleration;
    const eng::Vector3 goal = target->Position() + offset_;
    const eng::Vector3 position = transform->Position();
    // The step is speed * deltaTime long: at speed 10 and 0.02 s it is 0.2, so a goal 0.15 away is
    // reached and set exactly.
    const eng::Vector3 next = position + (goal - position).Normalized() * speed_ * deltaTime;
    // Reaching the goal exactly counts as arriving too, so that an item already on its goal ends.
    if (eng::Distance(position, goal) <= eng::Distance(position, next)) {
        transform->SetPosition(goal);
        return true;
    }
    transform->SetPosition(next);
    return false;
}

void DropItemMoveStraight::Stop() {
    if (kPatchStop.Run(this)) return;
}

}  // namespace thimbra
