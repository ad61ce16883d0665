/*
 * Raises or lowers a monster at a constant speed fixed in the constructor, writing the height
 * directly, and snaps it to the target once a step crosses it.
 */
#include "src/battle/pawns/MonsterMoveVertical.h"

#include <cmath>

#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnHeight.h"

namespace thimbra {
namespace {
constexpr float kLeastTime = 0.01f;
}  // namespace

// From height 0 to 3 in 2 s the speed is 1.5; going down it is negative.
MonsterMoveVertical::MonsterMoveVertical(MonsterScript& monster, float targetHeight, float time)
    : monster_(monster),
      targetHeight_(targetHeight),
      speed_((targetHeight - monster.GetTransform().Position().y) / (std::fabs(time) < kLeastTime ? 1 : time)) {}

MoveResult MonsterMoveVertical::Update(float deltaTime) {
    if (arrived_) return MoveResult::None;
    eng::Transform& transform = monster_.GetTransform();
    const float height = transform.Position().y;
    const float next = height + speed_ * deltaTime;
    // The test is for a change of side, so it serves both ways: a rise from 2.9 to 3.1 crosses 3.
    if ((next < targetHeight_) != (height < targetHeight_)) {
        arrived_ = true;
        SetHeight(transform, targetHeight_);
        return MoveResult::Arrived;
    }
    SetHeight(transform, next);
    return MoveResult::None;
}

void MonsterMoveVertical::Stop() {
    // Also when cut short on the way, so the monster does not hang between heights.
    SetHeight(monster_.GetTransform(), targetHeight_);
}

bool MonsterMoveVertical::CanBeRepulsed() { return false; }

}  // namespace thimbra
