/*
 * Forwards skill requests to two motion objects and merges their progress into one result per
 * frame. Charge and Move create their object when first called, and Stop and Advance skip one that
 * was never made. The two are independent, so both can run at once and report in the same step.
 */
#include "src/battle/pawns/PawnSkill.h"

#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnSkillCharge.h"
#include "src/battle/pawns/PawnSkillMove.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchCharge{"PawnSkill", "Charge"};
eng::bind::PatchSlot kPatchMove{"PawnSkill", "Move"};
eng::bind::PatchSlot kPatchStop{"PawnSkill", "Stop"};
}  // namespace

PawnSkill::PawnSkill(PawnScript& pawn) : pawn_(pawn) {}
PawnSkill::~PawnSkill() = default;

void PawnSkill::Charge(eng::SceneObject* effect, int blockLayer, float chargeTime, float distance) {
    if (kPatchCharge.Run(this, effect, blockLayer, chargeTime, distance)) return;
    if (!charge_) charge_ = std::make_unique<PawnSkillCharge>(pawn_);
    // Without an effect object the charge still runs, just with nothing to show.
    charge_->Start(effect ? &effect->GetTransform() : nullptr, blockLayer, chargeTime, distance);
}

void PawnSkill::Move(MonsterScript* monster, const eng::Vector3& target, int blockLayer, int frames) {
    if (kPatchMove.Run(this, monster, target, blockLayer, frames)) return;
    if (!move_) move_ = std::make_unique<PawnSkillMove>(pawn_);
    move_->Start(monster, target, blockLayer, frames);
}

void PawnSkill::Stop() {
    if (kPatchStop.Run(this)) return;
    if (charge_) charge_->Stop();
    if (move_) move_->Stop();
}

PawnSkill::StepResult PawnSkill::Advance(float deltaTime) {
    StepResult result;
    if (charge_) result.chargeEnd = charge_->Advance(deltaTime);
    // Takes no time step: this motion counts calls, so its length in seconds follows the frame
    // rate.
    if (move_) result.moveOver = move_->Advance();
    return result;
}

}  // namespace thimbra
