/*
 * Counts calls rather than time, so the flash lasts longer at a lower frame rate.
 */
#include "src/battle/pawns/PawnHitFlash.h"

namespace thimbra {

void PawnHitFlash::Show() {
    count_ = 0;
    over_ = false;
}

void PawnHitFlash::Advance() {
    if (over_) return;
    // The rim light is written only on the frames where it changes.
    if (count_ == 0) {
        SetRimLight(eng::Color::White(), 1);
    } else if (count_ == 6) {
        SetRimLight(eng::Color::Black(), 1);
    } else if (count_ == 12) {
        SetRimLight(eng::Color::White(), 0);
        over_ = true;
    }
    ++count_;
}

}  // namespace thimbra
