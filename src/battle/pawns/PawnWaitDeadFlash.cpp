/*
 * Steps a six-frame colour cycle from a running count: a count of 7 gives phase 1, red at strength
 * 1.
 */
#include "src/battle/pawns/PawnWaitDeadFlash.h"

namespace thimbra {

void PawnWaitDeadFlash::Advance() {
    const int phase = count_ % 6;
    if (phase >= 1 && phase <= 3) {
        flash_.SetRimLight(eng::Color::Red(), float(phase));
    } else {
        flash_.SetRimLight(eng::Color::White(), 0);
    }
    ++count_;
}

}  // namespace thimbra
