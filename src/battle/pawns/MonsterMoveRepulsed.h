#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace thimbra {

class MonsterScript;

// The throw-back of a hit, beside the monster's move: three steps on three frames of s, s/2, s/4
// (MoveRepulsedDisRate, MoveRepulsedCount), each guarded by the monster's block mask; a blocked step is
// lost, not retried.
class MonsterMoveRepulsed : public IMonsterMove {
public:
    MonsterMoveRepulsed(MonsterScript& monster, const eng::Vector3& direction, float distance);

    MoveResult Update(float deltaTime) override;
    void Stop() override;
    bool CanBeRepulsed() override;
    bool IsOver();

    int StepCount() const { return count_; }

private:
    MonsterScript& monster_;
    eng::Vector3 direction_;
    float step_;
    int collideMask_;
    int count_ = 0;
};

}  // namespace thimbra
