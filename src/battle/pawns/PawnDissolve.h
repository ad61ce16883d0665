#pragma once

#include "src/battle/pawns/PawnMaterialSet.h"

namespace thimbra {

// The dissolve of a pawn's character materials: "_DissolveRate" runs from 0 (whole) to 1 (gone) when it dies,
// or from 1 to 0 when it appears, at a constant speed per second of game time.
class PawnDissolve {
public:
    // Resets the materials to whole (see Reset).
    explicit PawnDissolve(eng::SceneObject& pawn);

    // Outline pass on, rate 0, edge width 0.02; stops a running dissolve.
    void Reset();
    // Outline off, from whole to gone in 1.5 s.
    void StartDead();
    // Outline off (and it stays off), from gone to whole over `seconds` (1 s when not positive).
    void StartAppear(float seconds);
    // One frame: stops once the rate has left 0..1, else moves it and writes it. The last value written may
    // lie just beyond the range; the next frame then stops.
    void Advance(float deltaTime);

    bool IsRunning() const { return running_; }
    float Rate() const { return rate_; }
    float Speed() const { return speed_; }

private:
    PawnMaterialSet materials_;
    bool running_ = false;
    float rate_ = 0;
    float speed_ = 0;
};

}  // namespace thimbra
