#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "src/battle/MeleeHitInfo.h"
#include "src/battle/pawns/MoveResult.h"

namespace eng {
class CapsuleCollider;
class NavAgent;
class SceneObject;
class Transform;
struct PhysicsHit;
}  // namespace eng

namespace thimbra {

class IPetMove;
class PetAnim;

// The master's companion, on the pet's root object beside its pawn component, a capsule collider (made a
// trigger) and a navigation agent. A reduced monster: the same guarded capsule move (without move events),
// aim and Rotate, two movement strategies (navigation, a straight walk), a melee strike that hits one monster, and the dark
// puppet look. Reports the end of a move through onMoveEnd, raised after the step. Main thread only.
class PetScript : public eng::Component {
public:
    static constexpr float AimRotateSpeed = 0.3f;

    PetScript();
    ~PetScript() override;

    // Angles in degrees for the scripts' placing of the pet behind the master.
    std::vector<int> FollowAngle{150, 210};
    eng::Event<> onMoveEnd;
    // The scripts' own.
    eng::Event<> onAppearEnd;

    void Init(int blockMask);
    void Dispose();
    void EnableCollide(bool enable);
    void Appear(const eng::Vector3& position);
    void Disappear();
    void Stop();
    void MoveNav(float time, float speed, eng::SceneObject* target, float stopDistance);
    // Walks straight in the level part of `direction` for `time` seconds, guarded against `collideMask`
    // (replacing the current move without its stop step); onMoveEnd when the time runs out.
    void MoveToDir(float time, const eng::Vector3& direction, float speed, int collideMask);
    void StartAim(eng::SceneObject* target);
    void StopAim();
    // Aim ratio 0 when paused, 1 otherwise.
    void PauseAim(bool paused);
    void AimRatio(float ratio);
    void TryAim();
    void Rotate(const eng::Vector3& direction, float time);
    bool PetCapsuleMove(const eng::Vector3& motion, int layerMask);
    bool PetCapsuleMove(const eng::Vector3& motion, int layerMask, eng::PhysicsHit& hit);
    // The nearest monster in front (the capsule swept from one unit behind), or nothing.
    MeleeHitInfoList MeleeAttack(float distance);
    void SetPuppetMaterial();
    // The frame step (also the scripts').
    void Update();

    PetAnim* Anim() const { return anim_.get(); }
    eng::NavAgent* NavAgent() const;
    float Radius() const { return radius_; }
    float AimRatioValue() const { return aimRatio_; }
    int BlockMask() const { return blockMask_; }
    IPetMove* CurrentMove() const { return move_.get(); }

    void OnFrame() override { Update(); }

private:
    void ApplyAim();
    void EndMove();

    std::unique_ptr<PetAnim> anim_;
    eng::Ref<eng::CapsuleCollider> body_;
    eng::Ref<eng::NavAgent> navAgent_;
    std::unique_ptr<IPetMove> move_;
    float stopTime_ = 0;
    eng::Ref<eng::Transform> aimTarget_;
    float aimRatio_ = 1;
    int blockMask_ = 0;
    float radius_ = 0;
    eng::Tween turn_;
};

}  // namespace thimbra
