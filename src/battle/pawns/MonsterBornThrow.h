#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterBorn.h"

namespace thimbra {

class MonsterScript;

// The thrown entrance: the monster flies from `from` to `to` on an arc at MonsterBornThrowSpeed across and
// MonsterBornGravity down, taking T = horizontal distance / speed (given to the animation as "BornTime"),
// without collision checks, and lands on `to` on the first frame whose arc height is below 0. Start and end
// on one vertical line (T = 0) land on the first frame.
class MonsterBornThrow : public IMonsterBorn {
public:
    MonsterBornThrow(MonsterScript& monster, const eng::Vector3& from, const eng::Vector3& to);

    bool Update(float deltaTime) override;

    float FlightTime() const { return flightTime_; }
    float VerticalSpeed() const { return verticalSpeed_; }

private:
    MonsterScript& monster_;
    eng::Vector3 from_;
    eng::Vector3 to_;
    eng::Vector3 direction_;
    float flightTime_ = 0;
    float verticalSpeed_ = 0;
    float elapsed_ = 0;
};

}  // namespace thimbra
