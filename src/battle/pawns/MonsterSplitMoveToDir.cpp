/*
 * Moves the monster by recomputing its place on a fixed line from the start point and the elapsed
 * time, so frame errors do not add up.
 */
#include "src/battle/pawns/MonsterSplitMoveToDir.h"

#include "engine/core/Transform.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnHeight.h"

namespace thimbra {
MonsterSplitMoveToDir::MonsterSplitMoveToDir(MonsterScript& monster, const eng::Vector3& direction, float speed,
                                             float finalHeight)
    : monster_(monster),
      direction_(direction.Normalized()),
      speed_(speed),
      finalHeight_(finalHeight),
      start_(monster.GetTransform().Position()) {}

MoveResult MonsterSplitMoveToDir::Update(float deltaTime) {
    elapsed_ += deltaTime;
    const float along = speed_ * elapsed_;
    // The direction is normalised with its height and then flattened, so a steep one slides
    // slower: (3, 4, 0) at speed 5 covers 3 units a second.
    const eng::Vector3 point{start_.x + along * direction_.x, start_.y, start_.z + along * direction_.z};
    // Mask 0 switches the ray and sweep off, while the distance still counts for onMove.
    monster_.GuardedMove(point - monster_.GetTransform().Position(), 0);
    return MoveResult::None;
}

void MonsterSplitMoveToDir::Stop() { SetHeight(monster_.GetTransform(), finalHeight_); }

bool MonsterSplitMoveToDir::CanBeRepulsed() { return false; }

}  // namespace thimbra
