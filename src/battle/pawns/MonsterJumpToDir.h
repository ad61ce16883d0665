#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace thimbra {

class MonsterScript;

// A jump on an arc that comes back to its start height after `time` seconds, forward along the level part
// of the direction at `speed`, without a guard. Stopping it puts the monster on the floor (height 0).
class MonsterJumpToDir : public IMonsterMove {
public:
    MonsterJumpToDir(MonsterScript& monster, const eng::Vector3& direction, float speed, float time);

    MoveResult Update(float deltaTime) override;
    void Stop() override;
    bool CanBeRepulsed() override;

    // Where the arc is after `elapsed` seconds.
    eng::Vector3 PointAt(float elapsed) const;

private:
    MonsterScript& monster_;
    eng::Vector3 direction_;
    float speed_;
    eng::Vector3 start_;
    float elapsed_ = 0;
    float verticalSpeed_;
};

}  // namespace thimbra
