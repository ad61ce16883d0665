#pragma once

#include "src/battle/pawns/IMonsterMove.h"

namespace thimbra {

class MonsterScript;

// Up or down to a height at the speed that gets there in the move's time (a time under 0.01 s counts as
// 1 s), setting the height directly: no guard, no move events. The frame that reaches or passes the height
// puts the monster on it and reports the arrival; from then on it holds there.
class MonsterMoveVertical : public IMonsterMove {
public:
    MonsterMoveVertical(MonsterScript& monster, float targetHeight, float time);

    MoveResult Update(float deltaTime) override;
    // Puts the monster on the target height.
    void Stop() override;
    bool CanBeRepulsed() override;

    float VerticalSpeed() const { return speed_; }

private:
    MonsterScript& monster_;
    float targetHeight_;
    float speed_;
    bool arrived_ = false;
};

}  // namespace thimbra
