#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace thimbra {

class MonsterScript;
class PawnScript;

// A skill move: a frame-counted dash of a monster towards a point, one fixed step (the way / frames) per
// frame through its guarded move against the block mask, until more than `frames` frames have passed since
// the start (the step is applied on that last frame too). A wall that blocks a step shortens the dash; the
// step is not recomputed. A frame count below 1 is taken as 1.
class PawnSkillMove {
public:
    explicit PawnSkillMove(PawnScript& pawn) : pawn_(pawn) {}

    void Start(MonsterScript* monster, const eng::Vector3& target, int blockLayer, int frames);
    // One frame; true when the move is over.
    bool Advance();
    void Stop();

    bool IsRunning() const { return running_; }
    int Frames() const { return frames_; }
    const eng::Vector3& Step() const { return step_; }

private:
    PawnScript& pawn_;
    bool running_ = false;
    eng::Ref<MonsterScript> monster_;
    eng::Vector3 target_;
    int blockLayer_ = 0;
    int frames_ = 0;
    eng::Vector3 origin_;
    eng::Vector3 step_;
    int framesDone_ = 0;
};

}  // namespace thimbra
