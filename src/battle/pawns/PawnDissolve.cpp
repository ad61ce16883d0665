/*
 * Drives one rate up or down through the sign of the speed, so dying and appearing share the same
 * frame step.
 */
#include "src/battle/pawns/PawnDissolve.h"

#include <limits>

namespace thimbra {

PawnDissolve::PawnDissolve(eng::SceneObject& pawn) : materials_(pawn) { Reset(); }

void PawnDissolve::Reset() {
    materials_.ResetDissolve();
    running_ = false;
}

void PawnDissolve::StartDead() {
    materials_.SetOutline(false);
    rate_ = 0;
    speed_ = 0.6666667f;
    running_ = true;
}

void PawnDissolve::StartAppear(float seconds) {
    materials_.SetOutline(false);
    rate_ = 1;
    running_ = true;
    // For example, 0.5 seconds gives -2 per second; zero, negative and NaN durations take -1
    // instead, which also avoids dividing by zero.
    speed_ = seconds > std::numeric_limits<float>::denorm_min() ? -1 / seconds : -1;
}

void PawnDissolve::Advance(float deltaTime) {
    if (!running_) return;
    // Exactly 0 and 1 count as inside, otherwise a dissolve would stop at its own starting rate.
    if (rate_ > 1 || rate_ < 0) {
        running_ = false;
        return;
    }
    rate_ += speed_ * deltaTime;
    materials_.SetDissolveRate(rate_);
}

}  // namespace thimbra
