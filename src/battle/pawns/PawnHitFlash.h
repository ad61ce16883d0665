#pragma once

#include "src/battle/pawns/PawnMaterialSet.h"

namespace thimbra {

// The rim-light flash of a hit, counted in frames: white at frame 0, black at 6, off at 12.
class PawnHitFlash {
public:
    explicit PawnHitFlash(eng::SceneObject& pawn) : materials_(pawn) {}

    // Starts again from frame 0, also during a running flash.
    void Show();
    // One frame of the flash; nothing while it is over.
    void Advance();
    bool IsOver() const { return over_; }

    // Writes the rim light directly (the wait-dead flash and Dispose drive it through here).
    void SetRimLight(eng::Color color, float power) { materials_.SetRimLight(color, power); }

private:
    PawnMaterialSet materials_;
    int count_ = 0;
    bool over_ = true;
};

}  // namespace thimbra
