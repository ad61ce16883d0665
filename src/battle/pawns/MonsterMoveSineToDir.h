#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "src/battle/pawns/IMonsterMove.h"

namespace thimbra {

class MonsterScript;

// Along a sine wave about a straight line: after t seconds the monster aims for the point s = speed × t
// along the direction and sin(2π s / wavelength) × amplitude beside it (the speed rate does not apply),
// facing that point, with a move guarded by the collide mask; a blocked frame is reported. A wavelength or
// amplitude not above 0 is taken as 1.
class MonsterMoveSineToDir : public IMonsterMove {
public:
    static constexpr float kTwoPi = 6.2831855f;

    MonsterMoveSineToDir(MonsterScript& monster, const eng::Vector3& direction, float speed, float wavelength,
                         float amplitude, int collideMask);

    MoveResult Update(float deltaTime) override;
    void Stop() override;
    bool CanBeRepulsed() override;

    float Wavelength() const { return wavelength_; }
    float Amplitude() const { return amplitude_; }
    // The point of the wave after `elapsed` seconds.
    eng::Vector3 PointAt(float elapsed) const;

private:
    MonsterScript& monster_;
    eng::Vector3 direction_;
    float speed_;
    int collideMask_;
    float elapsed_ = 0;
    eng::Vector3 start_;
    float wavelength_;
    float amplitude_;
    eng::Quaternion rotation_;
};

}  // namespace thimbra
