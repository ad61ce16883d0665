#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class CharacterMover;
}

namespace thimbra {

// The master's throw-back when hit: three steps on three frames of s, s/2, s/4 (MoveRepulsedDisRate,
// MoveRepulsedCount), moving the character mover directly: no floor clamp, no pushing.
class MasterMoveRepulsed {
public:
    MasterMoveRepulsed(eng::CharacterMover& controller, const eng::Vector3& direction, float distance);

    void Update();
    bool IsOver();

    int StepCount() const { return count_; }
    float StepDistance() const { return step_; }

private:
    eng::Ref<eng::CharacterMover> controller_;
    eng::Vector3 direction_;
    float step_;
    int count_ = 0;
};

}  // namespace thimbra
