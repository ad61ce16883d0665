#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 8: a homing bullet. Once farther than FlyParam2 from its start it turns toward the bullet's track
// target by at most FlyParam1 degrees a second, in the horizontal plane, unless the target is 90° or more
// off its course. Homing ends for good at the first contact or pass. It pierces only "Destruction" pawns (when
// Pierce is set) and bounces off or stops at everything else; pass and bounce work as in the straight flight.
class BulletTrackFly : public BulletTypedFly {
public:
    BulletTrackFly(BulletScript& bullet, const BulletScriptParam& param);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3& dir, float now) override;

    const eng::Vector3& TravelDirection() const { return direction_; }
    bool IsTracking() const { return track_; }

private:
    void Home(float dist, float dt);
    // Moves to the contact and adds it; false when it is the pawn just pierced, which the frame treats as no hit.
    bool HandleHit(const eng::PhysicsHit& hit, BulletFlyResult& result);

    eng::Vector3 startPosition_;
    float turnRate_;
    float homingStartDistance_;
    eng::Vector3 direction_;
    int bounceCount_;
    int passAllowance_;
    int piercePawnId_ = 0;
    bool track_ = true;
};

}  // namespace thimbra
