/*
 * Splits a dash into equal steps at the start and plays one per frame, counting frames rather than
 * seconds. Start must come first, as Advance does nothing while stopped.
 */
#include "src/battle/pawns/PawnSkillMove.h"

#include <algorithm>

#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {

void PawnSkillMove::Start(MonsterScript* monster, const eng::Vector3& target, int blockLayer, int frames) {
    monster_ = monster;
    target_ = target;
    blockLayer_ = blockLayer;
    frames_ = std::max(frames, 1);
    origin_ = pawn_.GetPosition();
    step_ = (target - origin_) / float(frames_);
    framesDone_ = 0;
    running_ = true;
}

bool PawnSkillMove::Advance() {
    if (!running_) return false;
    // The monster raises the move events of the dash in its own frame step.
    if (MonsterScript* monster = monster_.Get()) monster->GuardedMove(step_, blockLayer_);
    // With frames_ at 3 the first three calls return false; the fourth, which has moved as well,
    // stops the move and returns true.
    if (++framesDone_ <= frames_) return false;
    Stop();
    return true;
}

void PawnSkillMove::Stop() {
    running_ = false;
    monster_ = nullptr;
    blockLayer_ = 0;
    frames_ = 0;
    framesDone_ = 0;
}

}  // namespace thimbra
