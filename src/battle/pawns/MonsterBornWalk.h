#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterBorn.h"

namespace thimbra {

class MonsterScript;

// The walking entrance: from `from` (level) towards `to` at the speed that covers the way in `time`,
// looking at `to`, with moves guarded by the monster's block mask; over when the time has passed or a step
// is blocked. "Walk" is set at the start and left as it is at the end.
class MonsterBornWalk : public IMonsterBorn {
public:
    MonsterBornWalk(MonsterScript& monster, const eng::Vector3& from, const eng::Vector3& to, float time);

    bool Update(float deltaTime) override;

    float Speed() const { return speed_; }

private:
    MonsterScript& monster_;
    eng::Vector3 direction_;
    float speed_ = 0;
    float time_;
    float elapsed_ = 0;
};

}  // namespace thimbra
