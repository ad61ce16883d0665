#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace thimbra {

class MonsterScript;

// Straight on in a direction at the monster's speed (× its speed rate), guarded by the collide mask. A
// blocked frame is reported, or, with bounce, turns the direction back off the blocking surface (level,
// with a tweened turn); the monster then moves along the new direction from the next frame on.
class MonsterMoveToDir : public IMonsterMove {
public:
    MonsterMoveToDir(MonsterScript& monster, const eng::Vector3& direction, float speed, int collideMask, bool bounce);

    MoveResult Update(float deltaTime) override;
    void Stop() override;
    bool CanBeRepulsed() override;

    const eng::Vector3& Direction() const { return direction_; }

private:
    MonsterScript& monster_;
    eng::Vector3 direction_;
    float speed_;
    int collideMask_;
    bool bounce_;
};

}  // namespace thimbra
