#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "src/battle/MeleeHitInfo.h"
#include "src/battle/pawns/MonsterMoveEventGen.h"
#include "src/battle/pawns/MoveResult.h"

namespace eng {
class CapsuleCollider;
class Collider;
class NavAgent;
class SceneObject;
class Transform;
struct PhysicsHit;
}  // namespace eng

namespace thimbra {

class IMonsterBorn;
class IMonsterMove;
class MonsterAnim;
class MonsterMeleeColliderScript;
class MonsterMoveRepulsed;

// The movement and combat body of a monster, on its root object beside the pawn component, a capsule
// collider (made a trigger), optionally a navigation agent and optionally a melee collider. The scripts
// decide; this carries it out: entrances (thrown on an arc or walking in), one move strategy at a time for
// a given time, the repulsion of a hit beside it, the aim, the melee list and the melee contact with the
// master, and the events that report travelled distance, move ends and the end of the entrance.
//
// Monsters move kinematically: every move translates the root, guarded (with a layer mask above 0) by a
// ray and a capsule sweep so that the monster stops short of what blocks it. Strategies only move and
// report (MoveResult); the events are raised after each step, so a listener may start, stop or replace a
// move freely. Main thread only; the melee contact runs in the physics step.
class MonsterScript : public eng::Component {
public:
    static constexpr float AimRotateSpeed = 0.3f;
    enum BornKind { kBornThrow = 1, kBornWalk = 2 };

    MonsterScript();
    ~MonsterScript() override;

    // The melee hit volume, set in the template (a path below the monster) or by the scripts.
    eng::Ref<eng::Collider> meleeCollider;

    eng::Event<bool> onMoveEnd;
    eng::Event<eng::Vector3, eng::Vector3> onCollideMaster;
    eng::Event<float> onMove;
    eng::Event<> onBornOver;

    // ----- set-up and state -----
    void Init(bool movable, int blockMask);
    void Dispose();
    void EnableCollide(bool enable);
    // Kind 1: thrown from `from` to `to`; kind 2: walking in over `time`; any other kind does nothing.
    void Born(int kind, const eng::Vector3& from, const eng::Vector3& to, float time);
    void BornOver();
    void SetMoveSpeedRate(float rate);
    float Speed(float speed);
    void StartMoveEvent();
    // The block mask holds TileWall: walls stop this monster and the master can push it.
    bool IsBlock();
    bool MonsterMovePushed(const eng::Vector3& motion);
    // False (and nothing changes) while a move that cannot be repulsed runs.
    bool BeRepulsed(const eng::Vector3& direction, float distance);
    bool MonsterCapsuleMove(const eng::Vector3& motion, int layerMask);
    // Also yields what blocked the move (cleared first).
    bool MonsterCapsuleMove(const eng::Vector3& motion, int layerMask, eng::PhysicsHit& hit);
    void StartAim(eng::SceneObject* target);
    void StopAim();
    void PauseAim(bool paused);
    void AimRatio(float ratio);
    void TryAim();
    // Turns to look at position + direction over `time` seconds, linearly.
    void Rotate(const eng::Vector3& direction, float time);
    // Ends the current move (its stop step runs) without an event.
    void Stop();
    // The frame step (also the scripts').
    void Update();
    MeleeHitInfoList MeleeAttack(float distance);

    // ----- moves: each replaces the current one and ends after `time` seconds -----
    void MoveToDir(float time, const eng::Vector3& dir, float speed, int collideMask, bool bounce);
    bool TryMoveStraightToPosition(float time, const eng::Vector3& target, float speed, int collideMask);
    void MoveNav(float time, float speed, const eng::Vector3& target, float stopDistance);
    void MoveBackToDir(float time, const eng::Vector3& dir, float speed, int collideMask);
    void MoveToTarget(float time, eng::SceneObject* target, float speed, int collideMask);
    void JumpToDir(float time, const eng::Vector3& dir, float speed);
    void MoveVertical(float time, float targetHeight);
    // The collide mask is accepted for the scripts' sake: the split slide checks nothing.
    void SplitMove(float time, const eng::Vector3& dir, float speed, float finalHeight, int collideMask);
    void MoveSineToDir(float time, const eng::Vector3& dir, float speed, float wavelength, float amplitude,
                       int collideMask);

    // ----- read-only -----
    MonsterAnim* Anim() const { return anim_.get(); }
    eng::NavAgent* NavAgent() const;
    float Radius() const { return radius_; }
    bool Movable() const { return movable_; }
    int BlockMask() const { return blockMask_; }
    float MoveSpeedRate() const { return speedRate_; }
    float StopTime() const { return stopTime_; }
    IMonsterMove* CurrentMove() const { return move_.get(); }
    MonsterMoveRepulsed* Repulsion() const { return repulsion_.get(); }
    IMonsterBorn* Entrance() const { return born_.get(); }
    const MonsterMoveEventGen& MoveEvents() const { return moveEvents_; }
    eng::Transform* AimTarget() const;
    eng::CapsuleCollider* Body() const;

    // ----- for the strategies, entrances and skill motions (no events are raised) -----
    // The guarded move; the distance counts for onMove, raised after the step.
    bool GuardedMove(const eng::Vector3& motion, int layerMask, eng::PhysicsHit* hit = nullptr);
    // A tweened turn towards the point, replacing the turn that runs.
    void TurnTowards(const eng::Vector3& point, float duration, eng::Ease ease = eng::kDefaultEase);
    // Raises the onMove events that the distance moved so far calls for.
    void RaiseMoveEvents() { moveEvents_.Raise(onMove); }

    // The template's path of the melee collider's object, resolved when the monster starts or is initialised.
    void SetMeleeColliderPath(std::string path) { meleeColliderPath_ = std::move(path); }

    void OnStart() override;
    void OnFrame() override;

private:
    void ResolveMeleeCollider();
    void SetMove(std::unique_ptr<IMonsterMove> move, float time);
    void EndMove();
    void ApplyAim();
    void Report(MoveResult result);
    eng::Vector3 Position() const;

    std::unique_ptr<MonsterAnim> anim_;
    eng::Ref<eng::CapsuleCollider> body_;
    eng::Ref<eng::NavAgent> navAgent_;
    eng::Ref<MonsterMeleeColliderScript> melee_;
    std::string meleeColliderPath_;
    std::unique_ptr<IMonsterBorn> born_;
    std::unique_ptr<MonsterMoveRepulsed> repulsion_;
    std::unique_ptr<IMonsterMove> move_;
    float stopTime_ = 0;
    eng::Ref<eng::Transform> aimTarget_;
    bool aimPaused_ = false;
    float aimRatio_ = 1;
    bool movable_ = false;
    int blockMask_ = 0;
    float speedRate_ = 1;
    float radius_ = 0;
    MonsterMoveEventGen moveEvents_;
    eng::Tween turn_;
};

}  // namespace thimbra
