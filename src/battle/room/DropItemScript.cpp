/*
 * Runs at most one move at a time for a dropped item: starting a move replaces the one before, and
 * the frame step advances it until it reports its end. The patched methods ask their slot first,
 * and a patch that ran takes the place of the native body. Only InvokeMoveEnd raises the event;
 * replacing, stopping or disposing drops a move silently.
 */
#include "src/battle/room/DropItemScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/BattleRandom.h"
#include "src/battle/room/DropItemMoveParabolic.h"
#include "src/battle/room/DropItemMoveStraight.h"
#include "src/battle/room/IDropItemMove.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
PatchSlot kPatchInit{"DropItemScript", "Init"};
PatchSlot kPatchMoveThrow{"DropItemScript", "MoveThrow"};
PatchSlot kPatchMoveStraightTo{"DropItemScript", "MoveStraightTo"};
PatchSlot kPatchStop{"DropItemScript", "Stop"};
PatchSlot kPatchDispose{"DropItemScript", "Dispose"};
PatchSlot kPatchInvokeMoveEnd{"DropItemScript", "InvokeMoveEnd"};
PatchSlot kPatchUpdate{"DropItemScript", "Update"};

}  // namespace

// Defined here because destroying the unique_ptr needs the complete IDropItemMove, which the
// header only declares.
DropItemScript::DropItemScript() = default;
DropItemScript::~DropItemScript() = default;

void DropItemScript::Init() {
    if (kPatchInit.Run(this)) return;
    move_.reset();
}

void DropItemScript::MoveThrow(const eng::Vector3& target, float delayTime) {
    if (kPatchMoveThrow.Run(this, target, delayTime)) return;
    // Drawn after the patch check, so a patched throw takes no number from BattleRandom here.
    const float moveTime = BattleRandom::Range(BattleData::DropItemThrowTime[0], BattleData::DropItemThrowTime[1]);
    StartMove(std::make_unique<DropItemMoveParabolic>(*this, target, delayTime, moveTime));
}

void DropItemScript::MoveStraightTo(eng::SceneObject* target, const eng::Vector3& offset) {
    if (kPatchMoveStraightTo.Run(this, target, offset)) return;
    // Without a target the current move simply carries on.
    if (!target) return;
    StartMove(std::make_unique<DropItemMoveStraight>(*this, target->GetTransform(), offset));
}

void DropItemScript::StartMove(std::unique_ptr<IDropItemMove> move) { move_ = std::move(move); }

void DropItemScript::Stop() {
    if (kPatchStop.Run(this)) return;
    move_.reset();
}

void DropItemScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    move_.reset();
}

void DropItemScript::InvokeMoveEnd() {
    if (kPatchInvokeMoveEnd.Run(this)) return;
    move_.reset();
    onMoveEnd.Invoke();
}

void DropItemScript::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (!move_) return;
    // Held while it runs: a patch of the move's step may replace the item's move.
    IDropItemMove* move = move_.get();
    // A move that was stopped or replaced during its own step must not clear its successor or
    // raise the event for it.
    if (move->Update(eng::Engine::Get().GetClock().DeltaTime()) && move_.get() == move) InvokeMoveEnd();
}

}  // namespace thimbra
