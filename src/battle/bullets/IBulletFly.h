#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/bullets/BulletFlyResult.h"
#include "src/battle/bullets/BulletFlyTime.h"

namespace thimbra {

class BulletScript;

// A flight strategy of a bullet. Flights are owned by their BulletScript and replaced whole.
//
// The contract of a step (the shape of every per-frame strategy here):
// - Step(time) is one frame of flight. It moves the bullet, makes its hit checks and returns what it found, in
//   the order the scripts are to hear it. It reads the time from its parameter, never from a clock.
// - A step raises no event and calls no script: the bullet raises the result once the step has returned. So a
//   subscriber may stop, redirect or replace the flight, and no part of the step runs after it on a flight
//   that is gone; the rest of the result is still raised, as the step found it.
// - Pass(dir, now) redirects the flight after a pass (dir is unit length) and returns what that finds, under
//   the same rules: a flight that cannot pass returns a move end where it is.
// - What depends on the scripts' answer to a pass (whether SetPass held the bullet) is settled by the bullet
//   (BulletFlyResult::Contact), not by the flight.
class IBulletFly {
public:
    virtual ~IBulletFly() = default;
    [[nodiscard]] virtual BulletFlyResult Step(const BulletFlyTime& time) = 0;
    [[nodiscard]] virtual BulletFlyResult Pass(const eng::Vector3& dir, float now) = 0;
    // The bullet the flight moves, which raises what the flight finds.
    virtual BulletScript& Bullet() const = 0;
};

}  // namespace thimbra
