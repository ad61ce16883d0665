#pragma once

#include "engine/core/Object.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace eng {
class Transform;
}

namespace thimbra {

class MonsterScript;

// Towards a moving target at the monster's speed (× its speed rate), turning to it every frame. Blocked, it
// slides along the blocking surface (the part of the way to the target along it); when the slide is blocked
// too (a corner) the frame is reported as blocked. A target that is gone leaves the monster standing.
class MonsterMoveToTarget : public IMonsterMove {
public:
    MonsterMoveToTarget(MonsterScript& monster, eng::Transform& target, float speed, int collideMask);

    MoveResult Update(float deltaTime) override;
    void Stop() override;
    bool CanBeRepulsed() override;

private:
    MonsterScript& monster_;
    eng::Ref<eng::Transform> target_;
    float speed_;
    int collideMask_;
};

}  // namespace thimbra
