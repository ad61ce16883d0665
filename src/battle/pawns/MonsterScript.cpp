/*
 * Drives a monster: it holds at most one move strategy, one repulsion and one entrance, and steps
 * them once per frame. The move methods build a strategy and set its stop time; Update runs it,
 * raises the distance events and reports the outcome through onMoveEnd. The strategies move the
 * monster back through GuardedMove, which counts the distance for those events. Init has to run
 * first, since it finds the body, the agent and the melee trigger the other methods use. Most
 * public methods can be replaced by a script patch, tried before the native body.
 */
#include "src/battle/pawns/MonsterScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/pawns/MonsterAnim.h"
#include "src/battle/pawns/MonsterBornThrow.h"
#include "src/battle/pawns/MonsterBornWalk.h"
#include "src/battle/pawns/MonsterJumpToDir.h"
#include "src/battle/pawns/MonsterMeleeColliderScript.h"
#include "src/battle/pawns/MonsterMoveNavigation.h"
#include "src/battle/pawns/MonsterMoveRepulsed.h"
#include "src/battle/pawns/MonsterMoveSineToDir.h"
#include "src/battle/pawns/MonsterMoveToDir.h"
#include "src/battle/pawns/MonsterMoveToTarget.h"
#include "src/battle/pawns/MonsterMoveVertical.h"
#include "src/battle/pawns/MonsterSplitMoveToDir.h"
#include "src/battle/pawns/NavMoveSetup.h"
#include "src/battle/pawns/PawnMotion.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
// A slot is tried at the top of its method: when a patch runs, the native body is skipped and the
// patch's value, if there is one, is returned.
PatchSlot kPatchInit{"MonsterScript", "Init"};
PatchSlot kPatchDispose{"MonsterScript", "Dispose"};
PatchSlot kPatchEnableCollide{"MonsterScript", "EnableCollide"};
PatchSlot kPatchBorn{"MonsterScript", "Born"};
PatchSlot kPatchBornOver{"MonsterScript", "BornOver"};
PatchSlot kPatchSetMoveSpeedRate{"MonsterScript", "SetMoveSpeedRate"};
PatchSlot kPatchSpeed{"MonsterScript", "Speed"};
PatchSlot kPatchStartMoveEvent{"MonsterScript", "StartMoveEvent"};
PatchSlot kPatchIsBlock{"MonsterScript", "IsBlock"};
PatchSlot kPatchMonsterMovePushed{"MonsterScript", "MonsterMovePushed"};
PatchSlot kPatchBeRepulsed{"MonsterScript", "BeRepulsed"};
PatchSlot kPatchMonsterCapsuleMove{"MonsterScript", "MonsterCapsuleMove"};
PatchSlot kPatchStartAim{"MonsterScript", "StartAim"};
PatchSlot kPatchStopAim{"MonsterScript", "StopAim"};
PatchSlot kPatchPauseAim{"MonsterScript", "PauseAim"};
PatchSlot kPatchAimRatio{"MonsterScript", "AimRatio"};
PatchSlot kPatchTryAim{"MonsterScript", "TryAim"};
PatchSlot kPatchRotate{"MonsterScript", "Rotate"};
PatchSlot kPatchStop{"MonsterScript", "Stop"};
PatchSlot kPatchUpdate{"MonsterScript", "Update"};
PatchSlot kPatchMeleeAttack{"MonsterScript", "MeleeAttack"};
PatchSlot kPatchMoveToDir{"MonsterScript", "MoveToDir"};
PatchSlot kPatchTryMoveStraightToPosition{"MonsterScript", "TryMoveStraightToPosition"};
PatchSlot kPatchMoveNav{"MonsterScript", "MoveNav"};
PatchSlot kPatchMoveBackToDir{"MonsterScript", "MoveBackToDir"};
PatchSlot kPatchMoveToTarget{"MonsterScript", "MoveToTarget"};
PatchSlot kPatchJumpToDir{"MonsterScript", "JumpToDir"};
PatchSlot kPatchMoveVertical{"MonsterScript", "MoveVertical"};
PatchSlot kPatchSplitMove{"MonsterScript", "SplitMove"};
PatchSlot kPatchMoveSineToDir{"MonsterScript", "MoveSineToDir"};

constexpr int kTileWallBit = 1 << Layer::TileWall;
constexpr int kPlayerBit = 1 << Layer::Player;

eng::Vector3 Level(const eng::Vector3& v) { return {v.x, 0, v.z}; }

}  // namespace

// Defined here, where the strategy types are complete, as unique_ptr needs to delete them.
MonsterScript::MonsterScript() = default;
MonsterScript::~MonsterScript() = default;

// ----- set-up and state -----

void MonsterScript::Init(bool movable, int blockMask) {
    if (kPatchInit.Run(this, movable, blockMask)) return;
    anim_ = std::make_unique<MonsterAnim>(Owner());
    body_ = Owner().GetComponent<eng::CapsuleCollider>();
    if (body_) {
        body_->SetTrigger(true);
        // The collider's radius is in local units: 0.5 at a z scale of 2 gives 1 in the world.
        radius_ = body_->Radius() * GetTransform().LossyScale().z;
    }
    navAgent_ = Owner().GetComponent<eng::NavAgent>();
    if (navAgent_) NavMoveSetup::Prepare(*navAgent_);
    aimPaused_ = false;
    aimTarget_ = nullptr;
    aimRatio_ = 1;
    movable_ = movable;
    blockMask_ = blockMask;
    speedRate_ = 1;
    moveEvents_ = MonsterMoveEventGen();
    ResolveMeleeCollider();
    if (meleeCollider) {
        meleeCollider->SetTrigger(true);
        eng::SceneObject& meleeObject = meleeCollider->Owner();
        meleeObject.SetLayer(Layer::IgnoreRaycast);
        auto* melee = meleeObject.GetComponent<MonsterMeleeColliderScript>();
        // Reuses the component of an earlier Init, so that contacts are not reported twice.
        if (!melee) melee = &meleeObject.AddComponent<MonsterMeleeColliderScript>();
        melee->Init(this);
        melee_ = melee;
    }
    // Last, because it switches both the body and the melee script found above.
    EnableCollide(true);
}

void MonsterScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    if (navAgent_) navAgent_->SetEnabled(false);
    anim_.reset();
    // The strategy is dropped without its Stop, so the agent is switched off directly above.
    move_.reset();
    moveEvents_ = MonsterMoveEventGen();
    melee_ = nullptr;
}

void MonsterScript::EnableCollide(bool enable) {
    if (kPatchEnableCollide.Run(this, enable)) return;
    if (body_) body_->SetEnabled(enable);
    if (melee_) melee_->SetEnabled(enable);
}

// A kind other than the two leaves the current entrance as it is. The throw takes no time from
// here.
void MonsterScript::Born(int kind, const eng::Vector3& from, const eng::Vector3& to, float time) {
    if (kPatchBorn.Run(this, kind, from, to, time)) return;
    if (kind == kBornThrow) {
        born_ = std::make_unique<MonsterBornThrow>(*this, from, to);
    } else if (kind == kBornWalk) {
        born_ = std::make_unique<MonsterBornWalk>(*this, from, to, time);
    }
}

void MonsterScript::BornOver() {
    if (kPatchBornOver.Run(this)) return;
    // Cleared before the event, so a listener may start another entrance without losing it.
    born_.reset();
    onBornOver.Invoke();
}

void MonsterScript::SetMoveSpeedRate(float rate) {
    if (kPatchSetMoveSpeedRate.Run(this, rate)) return;
    speedRate_ = rate;
}

float MonsterScript::Speed(float speed) {
    if (auto patched = kPatchSpeed.Run<float>(this, speed)) return *patched;
    // A speed of 3 at rate 0.5 gives 1.5.
    return speed * speedRate_;
}

void MonsterScript::StartMoveEvent() {
    if (kPatchStartMoveEvent.Run(this)) return;
    moveEvents_.Start();
}

bool MonsterScript::IsBlock() {
    if (auto patched = kPatchIsBlock.Run<bool>(this)) return *patched;
    return (blockMask_ & kTileWallBit) != 0;
}

bool MonsterScript::MonsterMovePushed(const eng::Vector3& motion) {
    if (auto patched = kPatchMonsterMovePushed.Run<bool>(this, motion)) return *patched;
    // False both when the monster is not movable and when the way is blocked.
    return movable_ && GuardedMove(motion, blockMask_);
}

bool MonsterScript::BeRepulsed(const eng::Vector3& direction, float distance) {
    if (auto patched = kPatchBeRepulsed.Run<bool>(this, direction, distance)) return *patched;
    // The running move has a veto: a jump, for instance, refuses the push.
    if (move_ && !move_->CanBeRepulsed()) return false;
    // Kept beside the move instead of replacing it, so the monster goes on with the move while it
    // is thrown back. A second hit replaces a repulsion still running.
    repulsion_ = std::make_unique<MonsterMoveRepulsed>(*this, direction, distance);
    return true;
}

bool MonsterScript::MonsterCapsuleMove(const eng::Vector3& motion, int layerMask) {
    eng::PhysicsHit hit;
    return MonsterCapsuleMove(motion, layerMask, hit);
}

// For callers outside the frame step: it raises the move events itself, where the strategies use
// GuardedMove and leave that to Update. The hit is cleared first, so old contents do not survive a
// free move.
bool MonsterScript::MonsterCapsuleMove(const eng::Vector3& motion, int layerMask, eng::PhysicsHit& hit) {
    hit = eng::PhysicsHit();
    const bool moved = GuardedMove(motion, layerMask, &hit);
    RaiseMoveEvents();
    return moved;
}

bool MonsterScript::GuardedMove(const eng::Vector3& motion, int layerMask, eng::PhysicsHit* hit) {
    // Scripts that replace the guarded move replace it for the strategies too.
    if (auto patched = kPatchMonsterCapsuleMove.Run<bool>(this, motion, layerMask)) return *patched;
    // A blocked motion adds no distance, so it brings no move event nearer.
    if (!PawnMotion::CapsuleMove(GetTransform(), body_.Get(), radius_, motion, layerMask, hit)) return false;
    moveEvents_.Add(motion.Length());
    return true;
}

void MonsterScript::StartAim(eng::SceneObject* target) {
    if (kPatchStartAim.Run(this, target)) return;
    // A null target keeps the current aim; StopAim is the way to drop it.
    if (target) aimTarget_ = &target->GetTransform();
}

void MonsterScript::StopAim() {
    if (kPatchStopAim.Run(this)) return;
    aimTarget_ = nullptr;
}

void MonsterScript::PauseAim(bool paused) {
    if (kPatchPauseAim.Run(this, paused)) return;
    aimPaused_ = paused;
    // Lifting the pause turns the monster by one step at once; setting it makes ApplyAim return
    // without effect.
    ApplyAim();
}

void MonsterScript::AimRatio(float ratio) {
    if (kPatchAimRatio.Run(this, ratio)) return;
    aimRatio_ = ratio;
}

void MonsterScript::TryAim() {
    if (kPatchTryAim.Run(this)) return;
    ApplyAim();
}

// One turn step towards the aim. The ratio scales the turning speed, 0.5 being half, and at 0 or
// below the monster stops aiming but keeps its target. Update calls this only while there is no
// move, so aiming does not fight the turning a move does.
void MonsterScript::ApplyAim() {
    if (!aimTarget_ || aimPaused_ || aimRatio_ <= 0) return;
    PawnMotion::AimStep(GetTransform(), aimTarget_->Position(), aimRatio_ * AimRotateSpeed);
}

void MonsterScript::Rotate(const eng::Vector3& direction, float time) {
    if (kPatchRotate.Run(this, direction, time)) return;
    // The direction is relative to the monster, while TurnTowards wants a point in the world.
    TurnTowards(Position() + direction, time, eng::Ease::Linear);
}

void MonsterScript::TurnTowards(const eng::Vector3& point, float duration, eng::Ease ease) {
    // Rotate and the turns started by the moves share the one turn_.
    PawnMotion::TurnTowards(GetTransform(), turn_, point, duration, ease);
}

// Ends the move without onMoveEnd: a caller that stops the monster gets no report.
void MonsterScript::Stop() {
    if (kPatchStop.Run(this)) return;
    EndMove();
    if (anim_) anim_->Walk(false);
}

// The strategy's Stop comes before its release, as it may still have to put the monster on its
// final height or switch the agent off. Event counting goes off too, so StartMoveEvent is needed
// again for the next move.
void MonsterScript::EndMove() {
    if (move_) move_->Stop();
    move_.reset();
    moveEvents_.Stop();
}

// ----- the frame step -----

void MonsterScript::OnFrame() { Update(); }

void MonsterScript::Update() {
    if (kPatchUpdate.Run(this)) return;
    const float dt = eng::Engine::Get().GetClock().DeltaTime();
    // The entrance does not hold back the rest: a repulsion and a move are stepped in the same
    // frame.
    if (born_ && born_->Update(dt)) BornOver();
    if (repulsion_) {
        repulsion_->Update(dt);
        // Asked after the step, so the repulsion goes in the frame of its last step.
        if (repulsion_->IsOver()) repulsion_.reset();
    }
    if (!move_) {
        RaiseMoveEvents();
        ApplyAim();
        return;
    }
    // A move started at 10 s for 2 s is stepped while the clock is below 12; the first frame at 12
    // or later ends it with true and makes no further step.
    if (eng::Engine::Get().GetClock().Time() < stopTime_) {
        // Kept to tell afterwards whether the same move is still in place; it is only compared by
        // then, not used.
        IMonsterMove* stepped = move_.get();
        const MoveResult result = stepped->Update(dt);
        // Raised after the strategy has returned, so a listener that replaces the move does not
        // destroy one in the middle of its Update.
        RaiseMoveEvents();
        // A listener of the move events may have ended or replaced the move: its result is still reported.
        if (result == MoveResult::Failed && move_.get() == stepped) EndMove();
        // Blocked does not end the move: it is reported on each blocked frame until a listener
        // stops it or the time is over. A failed move has been released by now, so a listener may
        // start a new one.
        Report(result);
        return;
    }
    // Ended before onMoveEnd, otherwise a move started by a listener would be ended here straight
    // away.
    EndMove();
    RaiseMoveEvents();
    onMoveEnd.Invoke(true);
}

void MonsterScript::Report(MoveResult result) {
    switch (result) {
        case MoveResult::Blocked:
        case MoveResult::Failed:
            onMoveEnd.Invoke(false);
            break;
        // The strategy stays in place after arriving, so a vertical move reports true on arrival
        // and again when its time runs out, unless it is stopped or replaced before.
        case MoveResult::Arrived:
            onMoveEnd.Invoke(true);
            break;
        case MoveResult::None:
            break;
    }
}

MeleeHitInfoList MonsterScript::MeleeAttack(float distance) {
    if (auto patched = kPatchMeleeAttack.Run<MeleeHitInfoList>(this, distance)) return *patched;
    MeleeHitInfoList hits;
    if (!body_) return hits;
    std::shared_ptr<RaycastHitBuffer> buffer = RaycastHitPool::GetRaycastHitBuff();
    // The own radius is added to the reach: radius 0.5 and distance 1 cast 1.5 forward.
    const int count = RaycastTool::CapsuleCastHitAll(*body_, GetTransform().Forward(), *buffer, radius_ + distance,
                                                     Layer::PlayerCampLayer);
    for (int i = 0; i < count; ++i) {
        const eng::PhysicsHit& hit = (*buffer)[std::size_t(i)];
        const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(hit.GetTransform());
        // Hits that lead to no pawn are skipped, and several hits on one pawn are not merged.
        if (pawn) hits.push_back(std::make_shared<MeleeHitInfo>(MeleeHitInfo{pawn->PawnID, hit.point, hit.normal}));
    }
    // Recycled only after the loop, because `hit` refers into the buffer.
    RaycastHitPool::RecycleRaycastHit(std::move(buffer));
    return hits;
}

// ----- moves -----

void MonsterScript::SetMove(std::unique_ptr<IMonsterMove> move, float time) {
    // Fixed as a point on the clock when the move is set; a later move brings its own.
    stopTime_ = eng::Engine::Get().GetClock().Time() + time;
    // A move still running is replaced without its Stop, so call Stop first where its final step
    // matters.
    move_ = std::move(move);
}

void MonsterScript::MoveToDir(float time, const eng::Vector3& dir, float speed, int collideMask, bool bounce) {
    if (kPatchMoveToDir.Run(this, time, dir, speed, collideMask, bounce)) return;
    // Levelled, so a direction with a height part neither tilts the monster nor lifts it off its
    // path.
    TurnTowards(Position() + Level(dir), BattleData::MonsterLookAtTime);
    if (anim_) anim_->Walk(true);
    SetMove(std::make_unique<MonsterMoveToDir>(*this, Level(dir), speed, collideMask, bounce), time);
}

bool MonsterScript::TryMoveStraightToPosition(float time, const eng::Vector3& target, float speed, int collideMask) {
    if (auto patched = kPatchTryMoveStraightToPosition.Run<bool>(this, time, target, speed, collideMask)) {
        return *patched;
    }
    const eng::Vector3 way = Level(target - Position());
    // The player is taken out of the test, so a master standing in the way does not refuse the
    // move; the move itself keeps the full mask and can still be blocked by him. Without a body
    // there is no test and the move starts.
    if (body_ && RaycastTool::CapsuleCast(*body_, way.Normalized(), way.Length(), collideMask & ~kPlayerBit)) {
        return false;
    }
    // The target gives only the direction: the move runs for its whole time and does not stop
    // there by itself.
    MoveToDir(time, way.Normalized(), speed, collideMask, false);
    return true;
}

void MonsterScript::MoveNav(float time, float speed, const eng::Vector3& target, float stopDistance) {
    if (kPatchMoveNav.Run(this, time, speed, target, stopDistance)) return;
    if (!navAgent_) return;  // only monsters that carry an agent navigate
    if (anim_) anim_->Walk(true);
    SetMove(std::make_unique<MonsterMoveNavigation>(*this, *navAgent_, speed, target, stopDistance), time);
}

void MonsterScript::MoveBackToDir(float time, const eng::Vector3& dir, float speed, int collideMask) {
    if (kPatchMoveBackToDir.Run(this, time, dir, speed, collideMask)) return;
    TurnTowards(Position() + Level(dir), BattleData::MonsterLookAtTime);
    if (anim_) anim_->WalkBack(true);
    // The monster faces `dir` and moves the opposite way, hence the minus sign here but not in the
    // turn.
    SetMove(std::make_unique<MonsterMoveToDir>(*this, -Level(dir), speed, collideMask, false), time);
}

void MonsterScript::MoveToTarget(float time, eng::SceneObject* target, float speed, int collideMask) {
    if (kPatchMoveToTarget.Run(this, time, target, speed, collideMask)) return;
    // Without a target a move already running goes on unchanged.
    if (!target) return;
    if (anim_) anim_->Walk(true);
    SetMove(std::make_unique<MonsterMoveToTarget>(*this, target->GetTransform(), speed, collideMask), time);
}

void MonsterScript::JumpToDir(float time, const eng::Vector3& dir, float speed) {
    if (kPatchJumpToDir.Run(this, time, dir, speed)) return;
    TurnTowards(Position() + dir, BattleData::MonsterLookAtTime);
    if (anim_) anim_->Walk(true);
    // The same time shapes the arc and sets the stop time, so the jump ends as the arc is back at
    // its start height.
    SetMove(std::make_unique<MonsterJumpToDir>(*this, dir, speed, time), time);
}

void MonsterScript::MoveVertical(float time, float targetHeight) {
    if (kPatchMoveVertical.Run(this, time, targetHeight)) return;
    // Neither turns the monster nor touches the walk animation.
    SetMove(std::make_unique<MonsterMoveVertical>(*this, targetHeight, time), time);
}

void MonsterScript::SplitMove(float time, const eng::Vector3& dir, float speed, float finalHeight, int collideMask) {
    if (kPatchSplitMove.Run(this, time, dir, speed, finalHeight, collideMask)) return;
    SetMove(std::make_unique<MonsterSplitMoveToDir>(*this, dir, speed, finalHeight), time);
}

void MonsterScript::MoveSineToDir(float time, const eng::Vector3& dir, float speed, float wavelength, float amplitude,
                                  int collideMask) {
    if (kPatchMoveSineToDir.Run(this, time, dir, speed, wavelength, amplitude, collideMask)) return;
    if (anim_) anim_->Walk(true);
    // No tweened turn here, since the strategy faces its next point on each frame.
    SetMove(std::make_unique<MonsterMoveSineToDir>(*this, dir, speed, wavelength, amplitude, collideMask), time);
}

// ----- read-only and set-up helpers -----

eng::NavAgent* MonsterScript::NavAgent() const { return navAgent_.Get(); }
eng::Transform* MonsterScript::AimTarget() const { return aimTarget_.Get(); }
eng::CapsuleCollider* MonsterScript::Body() const { return body_.Get(); }
eng::Vector3 MonsterScript::Position() const { return GetTransform().Position(); }

void MonsterScript::ResolveMeleeCollider() {
    if (meleeColliderPath_.empty()) return;
    if (eng::Transform* found = GetTransform().Find(meleeColliderPath_)) {
        meleeCollider = found->Owner().GetComponent<eng::Collider>();
    }
    // Cleared whether or not the node was found, so of the calls from Init and OnStart only the
    // first one with a path searches.
    meleeColliderPath_.clear();
}

void MonsterScript::OnStart() { ResolveMeleeCollider(); }

}  // namespace thimbra
