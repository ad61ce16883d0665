/*
 * Runs one flight at a time for a bullet and turns what it finds into events. Init builds the
 * flight from the parameters; each frame OnFrame steps it, or else the return flight, and Raise
 * goes through the returned findings in order and calls the matching Invoke method. The sweeps
 * that flights use to look for contacts are here too, sharing one origin and length rule.
 * Subscribers may change the flight while findings are being raised, so the repeat guards, pass
 * state and contact counts are kept in the component, not in the flight.
 */
#include "src/battle/bullets/BulletScript.h"

#include <limits>
#include <type_traits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TrailRenderer.h"
#include "src/battle/BattleData.h"
#include "src/battle/bullets/BulletHitCounts.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/bullets/BulletBezierFly.h"
#include "src/battle/bullets/BulletCrookFly.h"
#include "src/battle/bullets/BulletDropFly.h"
#include "src/battle/bullets/BulletFlamerFly.h"
#include "src/battle/bullets/BulletFxChainFly.h"
#include "src/battle/bullets/BulletHitSlowFly.h"
#include "src/battle/bullets/BulletLaserFly.h"
#include "src/battle/bullets/BulletParabolicFly.h"
#include "src/battle/bullets/BulletReturnFly.h"
#include "src/battle/bullets/BulletRoundFly.h"
#include "src/battle/bullets/BulletSineFly.h"
#include "src/battle/bullets/BulletStraightFly.h"
#include "src/battle/bullets/BulletTrackFly.h"
#include "src/battle/bullets/BulletTrackThornFly.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {

// Each patched method asks its slot first. A void method returns when Run reports that a script
// has taken the call over; a method with a result returns the script's value when there is one and
// otherwise goes on with the code below.
eng::bind::PatchSlot kPatchInit{"BulletScript", "Init"};
eng::bind::PatchSlot kPatchDispose{"BulletScript", "Dispose"};
eng::bind::PatchSlot kPatchStop{"BulletScript", "Stop"};
eng::bind::PatchSlot kPatchPass{"BulletScript", "Pass"};
eng::bind::PatchSlot kPatchReturn{"BulletScript", "Return"};
eng::bind::PatchSlot kPatchSetPass{"BulletScript", "SetPass"};
eng::bind::PatchSlot kPatchBonusPass{"BulletScript", "BonusPass"};
eng::bind::PatchSlot kPatchSetTrackTarget{"BulletScript", "SetTrackTarget"};
eng::bind::PatchSlot kPatchGetHitOrigin{"BulletScript", "GetHitOrigin"};
eng::bind::PatchSlot kPatchGetHitCheckDis{"BulletScript", "GetHitCheckDis"};
eng::bind::PatchSlot kPatchCheckHit{"BulletScript", "CheckHit"};
eng::bind::PatchSlot kPatchCheckHitAll{"BulletScript", "CheckHitAll"};
eng::bind::PatchSlot kPatchCheckHitWall{"BulletScript", "CheckHitWall"};
eng::bind::PatchSlot kPatchInvokeMoveEnd{"BulletScript", "InvokeMoveEnd"};
eng::bind::PatchSlot kPatchInvokeHit{"BulletScript", "InvokeHit"};
eng::bind::PatchSlot kPatchInvokeHitBullet{"BulletScript", "InvokeHitBullet"};
eng::bind::PatchSlot kPatchInvokePass{"BulletScript", "InvokePass"};
eng::bind::PatchSlot kPatchInvokeBounce{"BulletScript", "InvokeBounce"};

constexpr int kSceneMask = 1 << Layer::Scene;
constexpr int kWallMask = 1 << Layer::TileWall;
// How much farther back, and longer, the first check of a flight reaches, so that a bullet spawned inside
// the one who fired it still sees what stands right in front of it.
constexpr float kFirstCheckExtra = 1.5f;

eng::PhysicsWorld& Physics() { return eng::PhysicsWorld::Of(eng::Engine::Get()); }

// The one clock the flights run on: they get its readings as parameters.
const eng::Clock& GameClock() { return eng::Engine::Get().GetClock(); }

// None, or a value without a case, gives null: the bullet then has no flight, and Pass on it
// raises a move end.
std::unique_ptr<IBulletFly> MakeFly(BulletScript& bullet, const BulletScriptParam& param, float now) {
    switch (param.FlyType) {
        case BulletFlyType::Straight: return std::make_unique<BulletStraightFly>(bullet, param, now);
        case BulletFlyType::Parabolic: return std::make_unique<BulletParabolicFly>(bullet, param, now);
        case BulletFlyType::Drop: return std::make_unique<BulletDropFly>(bullet, param, now);
        case BulletFlyType::FxChain: return std::make_unique<BulletFxChainFly>(bullet, param);
        case BulletFlyType::Laser: return std::make_unique<BulletLaserFly>(bullet, param);
        case BulletFlyType::Flamer: return std::make_unique<BulletFlamerFly>(bullet, param, now);
        case BulletFlyType::Crook: return std::make_unique<BulletCrookFly>(bullet, param);
        case BulletFlyType::Track: return std::make_unique<BulletTrackFly>(bullet, param);
        case BulletFlyType::Sine: return std::make_unique<BulletSineFly>(bullet, param, now);
        case BulletFlyType::Round: return std::make_unique<BulletRoundFly>(bullet, param, now);
        case BulletFlyType::TrackThorn: return std::make_unique<BulletTrackThornFly>(bullet, param, now);
        case BulletFlyType::Bezier: return std::make_unique<BulletBezierFly>(bullet, param, now);
        case BulletFlyType::HitSlow: return std::make_unique<BulletHitSlowFly>(bullet, param);
        case BulletFlyType::None: break;
    }
    return nullptr;
}

// False for every type, but dependent on one, so the static_assert in Raise fires only if a
// finding type without a branch of its own reaches it. A plain false there could be rejected even
// when no such type exists.
template <class>
constexpr bool kNotAFinding = false;

}  // namespace

BulletScript::BulletScript() = default;
BulletScript::~BulletScript() = default;

void BulletScript::Init(const BulletScriptParam& param) {
    if (kPatchInit.Run(this, param)) return;
    // The stored record keeps its LastHitPawnID, so a caller can name a pawn that the new flight
    // must not report as its first guarded hit.
    param_ = param;
    id_ = param.ID;
    radius_ = param.Radius > 0 ? param.Radius : BattleData::BulletRadius;
    bonusPassCount_ = 0;
    inPass_ = false;
    // The flight gets a copy with a unit direction because the sweeps multiply it by lengths: (0,
    // 0, 5) becomes (0, 0, 1). param_ keeps the direction as given.
    BulletScriptParam normalised = param;
    normalised.Direction = param.Direction.Normalized();
    GetTransform().LookAt(GetTransform().Position() + normalised.Direction);
    ClearTrails();
    // Dropped first on purpose: in a single call the new flight would be built while the old one
    // still existed. The ID, radius and pass state are set by now, since the new flight's
    // constructor is handed this bullet.
    ReplaceFlight(nullptr);
    ReplaceFlight(MakeFly(*this, normalised, GameClock().Time()));
}

// The one place that changes fly_. The counts and the change number must move with it:
// RaiseContact compares the number to see whether its flight is still running, and dropping a
// flight counts as a change as well.
void BulletScript::ReplaceFlight(std::unique_ptr<IBulletFly> fly) {
    fly_ = std::move(fly);
    contactTally_ = {};
    ++flightChanges_;
}

void BulletScript::ClearTrails() {
    for (eng::TrailRenderer* trail : Owner().GetComponentsInChildren<eng::TrailRenderer>()) trail->Clear();
}

void BulletScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    ReplaceFlight(nullptr);
    returnFly_.reset();
}

void BulletScript::Stop() {
    if (kPatchStop.Run(this)) return;
    ReplaceFlight(nullptr);
    returnFly_.reset();
    trackTarget_ = {};
}

void BulletScript::Pass(const eng::Vector3& dir) {
    if (kPatchPass.Run(this, dir)) return;
    if (fly_) {
        PassFlight(*fly_, dir.Normalized());
    } else {
        // Also the case while the bullet is flying back, since Return leaves fly_ empty.
        InvokeMoveEnd(GetTransform().Position());
    }
}

void BulletScript::Return(eng::Transform* target) {
    if (kPatchReturn.Run(this, target)) return;
    // Needed before the return flight is made: OnFrame reaches returnFly_ only when fly_ is null,
    // and Stop would drop a return flight made earlier.
    Stop();
    returnFly_ = std::make_unique<BulletReturnFly>(*this, param_, target);
}

void BulletScript::SetPass() {
    if (kPatchSetPass.Run(this)) return;
    // Takes effect when called from an onPass subscriber: InvokePass clears the flag just before
    // the event, and RaiseContact reads it just after.
    inPass_ = true;
}

void BulletScript::BonusPass() {
    if (kPatchBonusPass.Run(this)) return;
    // Added to the allowance of each contact until the next Init: an allowance of 1 and one bonus
    // let two pawn contacts of a flight raise a pass.
    ++bonusPassCount_;
}

void BulletScript::SetTrackTarget(eng::SceneObject* target) {
    if (kPatchSetTrackTarget.Run(this, target)) return;
    trackTarget_ = target;
}

eng::Vector3 BulletScript::GetHitOrigin(bool first, const eng::Vector3& dir) {
    if (auto patched = kPatchGetHitOrigin.Run<eng::Vector3>(this, first, dir)) return *patched;
    // With radius 0.5 a sweep starts 1 behind the bullet, and 2.5 behind on a first check.
    // GetHitCheckDis makes up for this setback, so the two must be changed together.
    eng::Vector3 origin = GetTransform().Position() - dir * (2 * radius_);
    if (first) origin -= dir * kFirstCheckExtra;
    return origin;
}

float BulletScript::GetHitCheckDis(bool first, float moveDis) {
    if (auto patched = kPatchGetHitCheckDis.Run<float>(this, first, moveDis)) return *patched;
    // The setback of 2r plus r beyond the goal. With radius 0.5 and a move of 1, a first check is
    // 1 + 1.5 + 1.5 = 4 long; starting 2.5 behind, it ends 1.5 ahead, which is the move plus the
    // radius.
    return moveDis + 3 * radius_ + (first ? kFirstCheckExtra : 0.0f);
}

bool BulletScript::CheckHit(bool first, const eng::Vector3& dir, eng::PhysicsHit& hit, float moveDis, int layerMask) {
    if (auto patched = kPatchCheckHit.Run<bool>(this, first, dir, eng::bind::Out(hit), moveDis, layerMask)) return *patched;
    const int mask = first ? layerMask & ~kSceneMask : layerMask;
    return Physics().SphereCast(GetHitOrigin(first, dir), radius_, dir, GetHitCheckDis(first, moveDis), mask, &hit);
}

int BulletScript::CheckHitAll(bool first, const eng::Vector3& dir, float moveDis, std::span<eng::PhysicsHit> buffer,
                              int layerMask) {
    if (auto patched = kPatchCheckHitAll.Run<int>(this, first, dir, moveDis, buffer, layerMask)) return *patched;
    return RaycastTool::CheckSphereHitAll(GetHitOrigin(first, dir), dir, radius_, GetHitCheckDis(first, moveDis),
                                          buffer, layerMask);
}

bool BulletScript::CheckHitWall(bool first, const eng::Vector3& dir, eng::PhysicsHit& hit, float moveDis) {
    if (auto patched = kPatchCheckHitWall.Run<bool>(this, first, dir, eng::bind::Out(hit), moveDis)) return *patched;
    return Physics().Raycast(GetHitOrigin(first, dir), dir, GetHitCheckDis(first, moveDis), kWallMask, &hit);
}

void BulletScript::InvokeMoveEnd(const eng::Vector3& position) {
    if (kPatchInvokeMoveEnd.Run(this, position)) return;
    onMoveEnd.Invoke(position);
}

void BulletScript::InvokeHit(PawnScript* pawn, const eng::Vector3& position, const eng::Vector3& hitNormal,
                             int pierceCount, int bounceCount, bool ignoreRepeat) {
    if (kPatchInvokeHit.Run(this, pawn, position, hitNormal, pierceCount, bounceCount, ignoreRepeat)) return;
    // The guard remembers just the last hit: pawns A, A, B, A raise A, B, A. A hit without a pawn
    // sets it to 0, so the same pawn can be reported again after a wall. Without ignoreRepeat the
    // guard is neither read nor changed.
    if (ignoreRepeat) {
        if (pawn && pawn->PawnID == param_.LastHitPawnID) return;
        param_.LastHitPawnID = pawn ? pawn->PawnID : 0;
    }
    BulletHitInfo info;
    info.PawnID = pawn ? pawn->PawnID : 0;
    // Below the smallest positive float there is only 0, so this holds for a position of length
    // zero and not for one merely close to the origin.
    const bool zeroPoint = position.Length() < std::numeric_limits<float>::denorm_min();
    info.Position = pawn && zeroPoint ? pawn->GetPosition() + eng::Vector3::Up() : position;
    info.Normal = hitNormal;
    info.PierceCount = pierceCount;
    info.BounceCount = bounceCount;
    // Comes after the guard, so suppressed repeats are not counted.
    BulletHitCounts::Count(param_.FlyType);
    onHit.Invoke(info);
}

void BulletScript::InvokeHitBullet(BulletScript* bullet, const eng::Vector3& position, const eng::Vector3& normal) {
    if (kPatchInvokeHitBullet.Run(this, bullet, position, normal)) return;
    if (!bullet || bullet->ID() == lastHitBulletId_) return;
    // Stored before the event, so a subscriber that causes the same bullet to be reported again
    // does not get it twice. Bullets A, B, A are all raised, as only the last one is remembered.
    lastHitBulletId_ = bullet->ID();
    onHitBullet.Invoke(lastHitBulletId_, position, normal);
}

void BulletScript::InvokePass(const eng::Vector3& origin, int pawnID) {
    if (kPatchInvokePass.Run(this, origin, pawnID)) return;
    // Cleared before the event, so that afterwards the flag tells whether a subscriber to this
    // very pass called SetPass.
    inPass_ = false;
    onPass.Invoke(origin, pawnID);
}

void BulletScript::InvokeBounce(const eng::Vector3& origin, const eng::Vector3& dir, int bounceCount) {
    if (kPatchInvokeBounce.Run(this, origin, dir, bounceCount)) return;
    onBounce.Invoke(origin, dir, bounceCount);
}

void BulletScript::StepFlight(IBulletFly& fly) {
    const eng::Clock& clock = GameClock();
    // Step has returned its findings before the first is raised, and fly is not used after that,
    // so a subscriber may destroy the flight in the middle of raising.
    Raise(fly.Step({.now = clock.Time(), .dt = clock.DeltaTime()}));
}

void BulletScript::PassFlight(IBulletFly& fly, const eng::Vector3& dir) { Raise(fly.Pass(dir, GameClock().Time())); }

// Nothing here touches a flight: a subscriber may stop or replace it between two findings.
void BulletScript::Raise(const BulletFlyResult& result) {
    using Found = BulletFlyResult;
    for (const Found::Event& event : result.Events()) {
        std::visit(
            [this](const auto& found) {
                using T = std::decay_t<decltype(found)>;
                if constexpr (std::is_same_v<T, Found::Hit>) {
                    InvokeHit(found.pawn, found.point, found.normal, found.pierceCount, found.bounceCount,
                              found.ignoreRepeat);
                } else if constexpr (std::is_same_v<T, Found::Contact>) {
                    RaiseContact(found);
                } else if constexpr (std::is_same_v<T, Found::HitBullet>) {
                    InvokeHitBullet(found.bullet, found.point, found.normal);
                } else if constexpr (std::is_same_v<T, Found::Pass>) {
                    // A Pass finding must carry a pawn: its ID is read without a null test.
                    InvokePass(found.origin, found.pawn->PawnID);
                } else if constexpr (std::is_same_v<T, Found::Bounce>) {
                    InvokeBounce(found.origin, found.dir, found.bounceCount);
                } else if constexpr (std::is_same_v<T, Found::MoveEnd>) {
                    InvokeMoveEnd(found.position);
                } else if constexpr (std::is_same_v<T, Found::Move>) {
                    eng::Transform& transform = GetTransform();
                    // Turned before it is moved: once the bullet stands at the new position, there
                    // is no direction left to look along.
                    transform.LookAt(found.position);
                    transform.SetPosition(found.position);
                } else {
                    static_assert(kNotAFinding<T>, "every kind of finding is raised");
                }
            },
            event);
    }
}

// The pass protocol. The counts are those of the flight that made the contact, as they stood before its events: a
// subscriber that stops or replaces that flight meanwhile drops them with it, and the new flight keeps its own.
void BulletScript::RaiseContact(const BulletFlyResult::Contact& contact) {
    // A number is compared rather than the pointer, because a new flight may be allocated at the
    // address of the one just destroyed.
    const std::uint32_t flight = flightChanges_;
    ContactTally tally = contactTally_;
    const auto keepCounts = [&] {
        if (flight == flightChanges_) contactTally_ = tally;
    };
    InvokeHit(contact.pawn, contact.point, contact.normal, tally.pierces, contact.bounceCount, true);
    // bonusPassCount_ is read after the hit was raised, so a BonusPass from an onHit subscriber
    // already counts here. With an allowance of 1 and no bonus, the first pawn raises a pass (0 <
    // 1) and the second does not (1 < 1).
    if (contact.pawn && tally.passes < contact.passAllowance + bonusPassCount_) {
        ++tally.passes;
        InvokePass(contact.point, contact.pawn->PawnID);
        // Held at the contact by SetPass: the frame ends here, nothing pierced and no move end.
        if (inPass_) return keepCounts();
    }
    // Raised after the hit was reported: the first pierced contact carries 0 and the next one 1.
    if (contact.pierce) ++tally.pierces;
    // Stored before the move end, whose subscriber may call Pass on the same flight and so need
    // the new counts.
    keepCounts();
    if (contact.stop) InvokeMoveEnd(contact.point);
}

void BulletScript::OnFrame() {
    // At most one of the two runs in a frame: a Return called while the flight's findings are
    // raised makes its first step in a later frame.
    if (fly_) {
        StepFlight(*fly_);
    } else if (returnFly_) {
        Raise(returnFly_->Step(GameClock().DeltaTime()));
    }
}

}  // namespace thimbra
