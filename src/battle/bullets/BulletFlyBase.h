#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHit.h"
#include "src/battle/bullets/BulletScriptParam.h"
#include "src/battle/bullets/IBulletFly.h"

namespace thimbra {

class BulletScript;
class PawnScript;

// What every flight holds and does: its bullet, its own copy of the parameters (direction normalised), the
// bullet's transform and the first-check flag, with the small moves and look-ups the flights share.
class BulletFlyBase {
protected:
    BulletFlyBase(BulletScript& bullet, const BulletScriptParam& param);

    // The pawn a hit belongs to (the hit-node rule), or null.
    static PawnScript* PawnOf(const eng::PhysicsHit& hit);
    static bool IsDestruction(const PawnScript* pawn);
    // y set to 0, then normalised.
    static eng::Vector3 Horizontal(eng::Vector3 v);

    eng::Vector3 Position() const { return transform_.Position(); }
    // Turns the bullet to face the point, then puts it there.
    void FaceAndMoveTo(const eng::Vector3& point);

    BulletScript& bullet_;
    BulletScriptParam param_;
    eng::Transform& transform_;
    bool first_ = true;
};

// The base of the thirteen typed flights: the strategy interface over the shared part. (The return flight
// shares the part only: it is not an IBulletFly.)
class BulletTypedFly : public IBulletFly, protected BulletFlyBase {
public:
    BulletScript& Bullet() const final { return bullet_; }

protected:
    using BulletFlyBase::BulletFlyBase;
};

}  // namespace thimbra
