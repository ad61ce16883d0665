#pragma once

#include "engine/math/Vector3.h"

namespace thimbra {

// A flight strategy of a bullet: one frame of flight, and the redirect after a pass (dir is unit length).
// Flights are owned by their BulletScript and replaced whole.
class IBulletFly {
public:
    virtual ~IBulletFly() = default;
    virtual void Update() = 0;
    virtual void Pass(const eng::Vector3& dir) = 0;
};

}  // namespace thimbra
