#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHit.h"
#include "src/battle/BulletHitInfo.h"
#include "src/battle/bullets/BulletFlyResult.h"
#include "src/battle/bullets/BulletScriptParam.h"

namespace thimbra {

class BulletReturnFly;
class IBulletFly;
class PawnScript;

// The component on every projectile. The scripts fill a BulletScriptParam and call Init; the flight chosen
// by FlyType then moves the bullet every frame and reports contacts through the events. Flights decide no
// game rule and never stop, destroy or recycle the bullet: after a move end they raise it again each frame
// until the scripts Stop, Dispose, Return or Init it.
//
// The flight of each FlyType: see BulletFlyType.
//
// Main thread only. Every frame the flight makes its step, and then the component raises what the step found
// (IBulletFly). A subscriber may call any operation here (Stop, Pass, Init...): the rest of the frame's findings
// are still raised, under the repeat guards and pass state as the subscriber left them.
class BulletScript : public eng::Component {
public:
    BulletScript();
    ~BulletScript() override;

    eng::Event<eng::Vector3> onMoveEnd;
    eng::Event<BulletHitInfo> onHit;
    eng::Event<int, eng::Vector3, eng::Vector3> onHitBullet;
    eng::Event<eng::Vector3, int> onPass;
    eng::Event<eng::Vector3, eng::Vector3, int> onBounce;

    void Init(const BulletScriptParam& param);
    // Drops the flight and the return flight.
    void Dispose();
    // Drops the flight, the return flight and the track target.
    void Stop();
    // Hands the (normalised) direction to the flight; without one, raises move end where the bullet is.
    void Pass(const eng::Vector3& dir);
    // Stop, then fly back toward target with the stored parameters.
    void Return(eng::Transform* target);
    void SetPass();
    void BonusPass();
    void SetTrackTarget(eng::SceneObject* target);

    int ID() const { return id_; }
    float Radius() const { return radius_; }
    bool InPass() const { return inPass_; }
    int BonusPassCount() const { return bonusPassCount_; }
    eng::SceneObject* TrackTarget() const { return trackTarget_.Get(); }
    // The record given to Init, direction as given; its LastHitPawnID is the live repeat guard.
    const BulletScriptParam& Param() const { return param_; }
    int LastHitBulletID() const { return lastHitBulletId_; }
    bool HasFlight() const { return fly_ != nullptr; }
    bool IsReturning() const { return returnFly_ != nullptr; }
    // The running flight, for scripts that patch flights and for tests; null when there is none.
    IBulletFly* Fly() const { return fly_.get(); }
    // One step of the flight at the clock's time, then its findings raised: what every frame does with the
    // running flight, and what scripts reach as a flight's Update.
    void StepFlight(IBulletFly& fly);
    // The flight's Pass at the clock's time (dir as given), then its findings raised: a flight's Pass for scripts.
    void PassFlight(IBulletFly& fly, const eng::Vector3& dir);

    // ----- hit geometry (d is a unit direction, r the radius) -----
    // Where a sweep starts: 2r behind the bullet, and 1.5 further on a first check.
    eng::Vector3 GetHitOrigin(bool first, const eng::Vector3& dir);
    // How long a sweep is: it ends r beyond the point the bullet reaches after moving moveDis.
    float GetHitCheckDis(bool first, float moveDis);
    // Nearest hit of the bullet's sphere; a first check leaves the Scene layer out of the mask.
    bool CheckHit(bool first, const eng::Vector3& dir, eng::PhysicsHit& hit, float moveDis, int layerMask);
    // Every hit of the bullet's sphere into the buffer, nearest first; the mask is used as given.
    int CheckHitAll(bool first, const eng::Vector3& dir, float moveDis, std::span<eng::PhysicsHit> buffer,
                    int layerMask);
    // Nearest wall of a thin ray along the same sweep.
    bool CheckHitWall(bool first, const eng::Vector3& dir, eng::PhysicsHit& hit, float moveDis);

    // ----- raising the events (the flights call these) -----
    void InvokeMoveEnd(const eng::Vector3& position);
    // With ignoreRepeat, a hit on the pawn of the guard (param LastHitPawnID) is not raised; any other hit
    // re-arms the guard. A zero position on a pawn hit reports the pawn's position raised by one.
    void InvokeHit(PawnScript* pawn, const eng::Vector3& position, const eng::Vector3& hitNormal, int pierceCount,
                   int bounceCount, bool ignoreRepeat);
    // Nothing for a destroyed bullet or the one reported last.
    void InvokeHitBullet(BulletScript* bullet, const eng::Vector3& position, const eng::Vector3& normal);
    void InvokePass(const eng::Vector3& origin, int pawnID);
    void InvokeBounce(const eng::Vector3& origin, const eng::Vector3& dir, int bounceCount);

    void OnFrame() override;

private:
    // The pass protocol's counts of the running flight's contacts; they depend on the scripts' answers, so the
    // component keeps them rather than the flight.
    struct ContactTally {
        int passes = 0;
        int pierces = 0;
    };

    void ClearTrails();
    void ReplaceFlight(std::unique_ptr<IBulletFly> fly);
    void Raise(const BulletFlyResult& result);
    void RaiseContact(const BulletFlyResult::Contact& contact);

    BulletScriptParam param_;
    int id_ = 0;
    std::unique_ptr<IBulletFly> fly_;
    std::unique_ptr<BulletReturnFly> returnFly_;
    // Counts every change of flight, so that raising a step can tell whether its flight is still the one running.
    std::uint32_t flightChanges_ = 0;
    ContactTally contactTally_;
    int lastHitBulletId_ = 0;
    float radius_ = 0;
    bool inPass_ = false;
    int bonusPassCount_ = 0;
    eng::Ref<eng::SceneObject> trackTarget_;
};

}  // namespace thimbra
