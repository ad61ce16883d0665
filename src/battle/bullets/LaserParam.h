#pragma once

namespace thimbra {

// What a laser does, made and filled by the scripts (a script table with these field names is taken too).
struct LaserParam {
    float Time = 0;    // seconds the laser lasts
    float Length = 0;  // length of the hit sweep
    // Radius of the hit sweep; not positive is replaced, in the caller's object, by HitRadius().
    float Radius = 0;
    int TargetLayerMask = 0;

    // The radius the sweep uses: Radius, or BattleData::BulletRadius where Radius is not positive.
    float HitRadius() const;
};

}  // namespace thimbra
