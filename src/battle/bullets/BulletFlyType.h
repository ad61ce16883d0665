#pragma once

namespace thimbra {

// The flight of a bullet (BulletScriptParam::FlyType), numbered as scripts write it. A number with no name here
// (None among them) leaves the bullet without a flight.
enum class BulletFlyType : int {
    None = 0,
    Straight = 1,
    Parabolic = 2,
    Drop = 3,
    FxChain = 4,
    Laser = 5,
    Flamer = 6,
    Crook = 7,
    Track = 8,
    Sine = 9,
    Round = 10,
    TrackThorn = 11,
    Bezier = 12,
    HitSlow = 13,
};

}  // namespace thimbra
