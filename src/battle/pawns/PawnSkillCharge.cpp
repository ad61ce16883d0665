/*
 * Grows a charge line from the pawn's starting position at constant speed until its time is up,
 * then reports where it ended. Start stores the run, Advance lengthens it, and Stop clears it. An
 * obstacle holds the length but not the clock.
 */
#include "src/battle/pawns/PawnSkillCharge.h"

#include "engine/core/Transform.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {
const eng::Vector3 kRayLift{0, 1, 0};
constexpr float kUnstretchedLength = 1;
}  // namespace

void PawnSkillCharge::Start(eng::Transform* effect, int blockLayer, float chargeTime, float distance) {
    effect_ = effect;
    blockLayer_ = blockLayer;
    chargeTime_ = chargeTime;
    distance_ = distance;
    elapsed_ = 0;
    origin_ = pawn_.GetPosition();
    current_ = 0;
    running_ = true;
    if (effect) {
        effect->SetPosition(origin_);
        effect->SetLocalScale(eng::Vector3::One());
    }
}

std::optional<eng::Vector3> PawnSkillCharge::Advance(float deltaTime) {
    if (!running_) return std::nullopt;
    // Read again each step, so the line swings with the pawn while its origin stays fixed.
    const eng::Vector3 direction = pawn_.GetAttackDirection();
    elapsed_ += deltaTime;
    // A charge without time has no speed: it ends where it began.
    if (chargeTime_ > 0) {
        // A distance of 6 over 2 seconds adds 0.3 in a step of 0.1 seconds.
        const float candidate = current_ + distance_ / chargeTime_ * deltaTime;
        if (!RaycastTool::CheckHitDirection(origin_ + kRayLift, direction, candidate, blockLayer_)) {
            if (eng::Transform* effect = effect_.Get()) {
                effect->LookAt(origin_ + direction);
                // Tests the old length: growing from 0.9 to 1.2 leaves the scale at 1, and the
                // next step stretches it.
                if (current_ > kUnstretchedLength) effect->SetLocalScale({1, 1, candidate});
            }
            current_ = candidate;
        }
    }
    if (chargeTime_ > 0 && elapsed_ <= chargeTime_) return std::nullopt;
    // Must be worked out before Stop, which zeroes current_.
    const eng::Vector3 end = origin_ + direction.Normalized() * current_;
    Stop();
    return end;
}

void PawnSkillCharge::Stop() {
    running_ = false;
    effect_ = nullptr;
    blockLayer_ = 0;
    chargeTime_ = 0;
    elapsed_ = 0;
    distance_ = 0;
    current_ = 0;
}

}  // namespace thimbra
