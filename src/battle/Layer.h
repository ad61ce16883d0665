#pragma once

namespace thimbra {

// The physics layers of the battle scene and the masks built from them (bit n = layer n).
struct Layer {
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Player = 8;
    static constexpr int Monster = 9;
    static constexpr int Scene = 10;
    static constexpr int Bullet = 11;
    static constexpr int TileWall = 12;
    static constexpr int TileWater = 13;
    static constexpr int Pet = 14;
    static constexpr int Puppet = 15;
    static constexpr int Guardian = 16;
    static constexpr int PetInvincible = 17;

    // Scene, TileWall and TileWater: the static blockers.
    static constexpr int StaticBlockLayer = 13312;
    // Scene and TileWall: what stops beams and the aim line; water does not.
    static constexpr int BulletBlockLayer = 5120;
    // Player and Pet: the player's side.
    static constexpr int PlayerCampLayer = 16640;
};

}  // namespace thimbra
