#pragma once

#include <memory>
#include <optional>

#include "engine/math/Vector3.h"

namespace eng {
class SceneObject;
}

namespace thimbra {

class MonsterScript;
class PawnScript;
class PawnSkillCharge;
class PawnSkillMove;

// The scripted skill motions of a pawn: the charge (a line that grows forward) and the skill move (a
// frame-counted dash of a monster), each made on first use and reused. The pawn advances them every frame,
// the charge first, and raises onSkillChargeOver and onSkillMoveOver from what the step reports.
class PawnSkill {
public:
    // What one frame of the motions came to.
    struct StepResult {
        std::optional<eng::Vector3> chargeEnd;  // the charge is over, ending there
        bool moveOver = false;
    };

    explicit PawnSkill(PawnScript& pawn);
    ~PawnSkill();

    // Starting a motion that runs restarts it with the new arguments.
    void Charge(eng::SceneObject* effect, int blockLayer, float chargeTime, float distance);
    void Move(MonsterScript* monster, const eng::Vector3& target, int blockLayer, int frames);
    // Stops both without an event.
    void Stop();
    StepResult Advance(float deltaTime);

    PawnScript& Pawn() const { return pawn_; }
    // Null until first used.
    PawnSkillCharge* ChargeMotion() const { return charge_.get(); }
    PawnSkillMove* MoveMotion() const { return move_.get(); }

private:
    PawnScript& pawn_;
    std::unique_ptr<PawnSkillCharge> charge_;
    std::unique_ptr<PawnSkillMove> move_;
};

}  // namespace thimbra
