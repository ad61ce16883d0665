#pragma once

#include "src/battle/pawns/PawnHitFlash.h"

namespace thimbra {

// The endless blink of a pawn that waits to die, six frames a cycle: off, red 1, red 2, red 3, off, off.
// It drives the rim light through the pawn's hit flash, which must outlive it.
class PawnWaitDeadFlash {
public:
    explicit PawnWaitDeadFlash(PawnHitFlash& flash) : flash_(flash) {}

    void Advance();

private:
    PawnHitFlash& flash_;
    int count_ = 0;
};

}  // namespace thimbra
