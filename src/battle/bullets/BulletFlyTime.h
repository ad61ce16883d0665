#pragma once

namespace thimbra {

// The time a flight's step runs at, handed in by its bullet: flights read no clock.
struct BulletFlyTime {
    float now = 0;  // game time
    float dt = 0;   // the frame's delta time
};

}  // namespace thimbra
