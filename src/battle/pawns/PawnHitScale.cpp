/*
 * Replays a pulse spread over ten calls; each step scales the stored default, so a restart midway
 * by Show never compounds the size.
 */
#include "src/battle/pawns/PawnHitScale.h"

namespace thimbra {

void PawnHitScale::Show() {
    count_ = 0;
    over_ = false;
}

void PawnHitScale::Advance() {
    if (over_ || !transform_) return;
    if (count_ == 0 || count_ == 6) {
        transform_->SetLocalScale(defaultScale_ * 1.1f);
    } else if (count_ == 3) {
        transform_->SetLocalScale(defaultScale_ * 1.3f);
    } else if (count_ == 9) {
        transform_->SetLocalScale(defaultScale_);
        over_ = true;
    }
    ++count_;
}

}  // namespace thimbra
