#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace thimbra {

class MonsterScript;

// A flat slide at the start height along the level part of the direction, without a guard (a split-off
// monster flying out of its parent). Stopping it puts the monster at the final height.
class MonsterSplitMoveToDir : public IMonsterMove {
public:
    MonsterSplitMoveToDir(MonsterScript& monster, const eng::Vector3& direction, float speed, float finalHeight);

    MoveResult Update(float deltaTime) override;
    void Stop() override;
    bool CanBeRepulsed() override;

private:
    MonsterScript& monster_;
    eng::Vector3 direction_;
    float speed_;
    float finalHeight_;
    eng::Vector3 start_;
    float elapsed_ = 0;
};

}  // namespace thimbra
