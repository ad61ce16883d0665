#pragma once

#include "engine/math/Vector3.h"

namespace thimbra {

// What a drawn line does, made and filled by the scripts (a script table with these field names is taken too).
struct DrawLineParam {
    eng::Vector3 Origin;  // where the running end point starts
    eng::Vector3 Dir;     // where it runs; its length scales the run
    float WaitTime = 0;   // seconds before it starts to run
    float DrawTime = 0;   // seconds it runs
    float DrawDis = 0;    // how far it runs in that time (times |Dir|)
    int TargetLayerMask = 0;

    // How fast the end point runs: DrawDis / DrawTime, and 0 for a run of no time (its end stays at Origin).
    float DrawSpeed() const;
};

}  // namespace thimbra
