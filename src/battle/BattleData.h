#pragma once

#include <array>

#include "engine/math/Vector2.h"

namespace thimbra {

// The tuning numbers of the battle runtime: movement, flight, drops, camera work. Fixed for the whole
// process. Derived values are computed in single precision from the ones above them, so they carry the
// float rounding of that product (DropItemGravity is 63.70000076, not 63.7).
struct BattleData {
    // HP bar of the player overlay: initial width and height in UI units.
    static constexpr eng::Vector2 InitHPSize{80, 11};
    static constexpr float Gravity = 9.8f;
    static constexpr float BulletGravity = Gravity;
    static constexpr float DropItemGravity = Gravity * 6.5f;
    static constexpr float MonsterBornGravity = Gravity * 2;
    // Least distance kept between pawns by capsule moves and pushes.
    static constexpr float PawnMinDistance = 0.5f;
    // Radius of a bullet given none; also the laser and guardian hit radius.
    static constexpr float BulletRadius = 0.4f;
    static constexpr float BulletMinSpeed = 1;
    static constexpr int BulletStraightFlyPassCount = 2;
    static constexpr float BulletDropInitY = 33;
    static constexpr float MoveRepulsedDisRate = 0.5f;
    static constexpr int MoveRepulsedCount = 3;
    // Inclusive bounds of the random flight time of a thrown drop item's first arc.
    static constexpr std::array<float, 2> DropItemThrowTime{0.5f, 1};
    // One tenth of the drop items' own gravity, not of Gravity.
    static constexpr float DropItemBounceMinSpeed = DropItemGravity * 0.1f;
    static constexpr float DropItemCollectSpeed = 15;
    static constexpr float DropItemCollectAcceleration = 30;
    static constexpr float MonsterLookAtTime = 0.5f;
    static constexpr float MonsterMeleeAttackInterval = 1;
    static constexpr float MonsterBornThrowSpeed = 15;
    static constexpr float AimLineLen = 40;
    // Most segments of the aim line (it reflects at most AimLinePointCount - 1 times).
    static constexpr int AimLinePointCount = 4;
    static constexpr float MoveEventInterval = 0.5f;
    static constexpr float DrawLineHitInterval = 0.5f;
    static constexpr float LaserHitInterval = 0.5f;
    // Radians per second: 4π/3, a full turn in 1.5 s.
    static constexpr float GuardianRadianSpeed = 4.1887903f;
    static constexpr float GuardianRotateRadius = 2;
    static constexpr float GuardianHeight = 1.5f;
};

}  // namespace thimbra
