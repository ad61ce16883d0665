#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace thimbra {

class PawnDissolve;
class PawnHitFlash;
class PawnHitScale;
class PawnSkill;
class PawnWaitDeadFlash;

// The common face of every fighting unit (the master's body, monsters, the pet, destructible objects) toward
// the scripts and the projectile code: identity, attach points, hit feedback counted in frames, the dissolve
// in which it dies or appears, the relay of animation key-frame events, and the list of pawns around it.
// No battle rule lives here: the scripts call the feedback when their rules decide.
//
// Main thread only. `Init` must come before any feedback, dissolve or skill operation; `Dispose` releases
// the feedback before the object is destroyed or pooled. In templates the attach points are given as paths
// below the pawn's object ("Muzzle": "body/gun"), resolved when the pawn starts or is initialised.
class PawnScript : public eng::Component {
public:
    static constexpr int kMuzzleCount = 10;
    static constexpr const char* kDeadDissolveRoutine = "CoDeadDissolve";

    PawnScript();
    ~PawnScript() override;

    // ----- set by the template or the scripts -----
    std::vector<eng::Ref<eng::SceneObject>> Weapon;
    std::string PawnType;
    int PawnID = 0;
    bool Movable = false;
    eng::Ref<eng::SceneObject> Shadow;
    eng::Ref<eng::SceneObject> FixedRotation;
    // Index 0 is `Muzzle`, 1 to 9 are `Muzzle1` to `Muzzle9`.
    std::array<eng::Ref<eng::SceneObject>, kMuzzleCount> Muzzles;
    eng::Ref<eng::SceneObject> BossRoarMuzzle;

    // ----- events -----
    eng::Event<std::string> onAnimHit;
    eng::Event<> onAnimMoveStart;
    eng::Event<> onAnimReset;
    eng::Event<> onAnimOperate;
    eng::Event<int> onAnimRoar;
    eng::Event<eng::Vector3> onSkillChargeOver;
    eng::Event<> onSkillMoveOver;

    void Init(float radius);
    void ShowHitFlash();
    void ShowHitFlashAndScale();
    void ShowWaitDeadFlash();
    void Dispose();

    // Null for an index outside 0..9 or an absent muzzle.
    eng::SceneObject* GetMuzzle(int index);
    // The muzzle's world position, or the pawn's when that muzzle is absent.
    eng::Vector3 GetAttackPosition(int index);
    eng::Vector3 GetPosition();
    // The forward axis with its vertical part removed (not normalised again).
    eng::Vector3 GetAttackDirection();

    // Receivers of the animation clips' key-frame events.
    void AnimHit(const std::string& muzzleName);
    void AnimOperate();
    void AnimMoveStart();
    void AnimRoar(int frame);

    void DeadDissolve();
    void ResetDeadDissolve();
    void AppearDissolve(float time);
    void HideShadow();
    // The PawnIDs of the pawns whose colliders overlap a sphere around this one, once per collider, in the
    // order of the physics query; never this pawn's own id.
    std::vector<int> CheckRoundHit(float radius, int targetLayerMask);
    // Shows weapon `index` and hides the others; an index outside the list hides them all.
    void UseWeapon(int index);

    float Radius() const { return radius_; }
    bool IsInitialised() const { return hitFlash_ != nullptr; }
    // Feedback state, for tests and the debug view; null before Init or after Dispose.
    const PawnHitFlash* HitFlash() const { return hitFlash_.get(); }
    const PawnHitScale* HitScale() const { return hitScale_.get(); }
    const PawnDissolve* Dissolve() const { return dissolve_.get(); }
    const PawnWaitDeadFlash* WaitDeadFlash() const { return waitDeadFlash_.get(); }
    PawnSkill* Skill() const { return skill_.get(); }

    // Template paths of the attach points, resolved against the pawn's object (see the class comment).
    void SetAttachPath(const std::string& field, const std::string& path);
    void SetWeaponPaths(const std::vector<std::string>& paths);

    void OnStart() override;
    void OnFrame() override;

private:
    void ResolveAttachPaths();
    eng::Routine CoDeadDissolve();

    float radius_ = 0;
    std::unique_ptr<PawnHitFlash> hitFlash_;
    std::unique_ptr<PawnHitScale> hitScale_;
    std::unique_ptr<PawnDissolve> dissolve_;
    std::unique_ptr<PawnSkill> skill_;
    std::unique_ptr<PawnWaitDeadFlash> waitDeadFlash_;
    std::vector<std::pair<std::string, std::string>> attachPaths_;  // field name, path
    std::vector<std::string> weaponPaths_;
};

}  // namespace thimbra
