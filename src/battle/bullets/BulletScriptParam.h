#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/bullets/BulletFlyType.h"

namespace thimbra {

// How a bullet flies: handed to BulletScript::Init by value. Which fields a flight reads is listed with each
// flight; `Direction` need not be unit length (Init normalises the copy the flight gets).
struct BulletScriptParam {
    int ID = 0;
    // Radius of the hit sweep; not positive means BattleData::BulletRadius.
    float Radius = 0;
    // The flight; scripts read and write its number, and a number outside 1 to 13 leaves the bullet without one.
    BulletFlyType FlyType = BulletFlyType::None;
    float FlyParam1 = 0;
    float FlyParam2 = 0;
    eng::Vector3 Direction;
    eng::Vector3 TargetPosition;
    // Units per second (the flamer reads it as its delay in seconds).
    float Speed = 0;
    // How far from its start point the bullet may get; the length of a beam.
    float MaxDistance = 0;
    int TargetLayerMask = 0;
    // Hits on the pawn with this id are not reported until another contact has been; 0 for none.
    int LastHitPawnID = 0;
    int BounceCount = 0;
    int CurBounceCount = 0;
    bool Pass = false;
    bool Pierce = false;
};

}  // namespace thimbra
