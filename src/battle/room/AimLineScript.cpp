/*
 * Traces a bullet's path as a chain of rays and shows it as a line. Init stores the pawn and the
 * shape of the line, and from the show time on each Update rebuilds points_ from the pawn's
 * current position and direction, then copies them to the renderer. Restart empties the line and
 * sets a new show time but keeps the pawn and the settings from Init.
 */
#include "src/battle/room/AimLineScript.h"

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
PatchSlot kPatchInit{"AimLineScript", "Init"};
PatchSlot kPatchRestart{"AimLineScript", "Restart"};
PatchSlot kPatchUpdate{"AimLineScript", "Update"};

// The most points a line can have: the start and one end per segment.
constexpr std::size_t kMaxPoints = std::size_t(BattleData::AimLinePointCount) + 1;

float Now() { return eng::Engine::Get().GetClock().Time(); }

}  // namespace

// Room for the longest line is reserved once; clear() keeps it, so the rebuild each frame does not
// allocate.
AimLineScript::AimLineScript() { points_.reserve(kMaxPoints); }

void AimLineScript::Init(PawnScript* pawn, int muzzleIndex, int bounce, int angle, float delayTime) {
    if (kPatchInit.Run(this, pawn, muzzleIndex, bounce, angle, delayTime)) return;
    pawn_ = pawn;
    muzzleIndex_ = muzzleIndex;
    bounce_ = bounce;
    angle_ = angle;
    line_ = GetComponent<eng::LineRenderer>();
    points_.clear();
    showTime_ = Now() + delayTime;
}

void AimLineScript::Restart(float delayTime) {
    if (kPatchRestart.Run(this, delayTime)) return;
    points_.clear();
    // The renderer holds its own points, so clearing points_ alone would leave the old line
    // visible during the delay.
    if (eng::LineRenderer* line = line_.Get()) line->SetPositionCount(0);
    showTime_ = Now() + delayTime;
}

void AimLineScript::Update() {
    if (kPatchUpdate.Run(this)) return;
    PawnScript* pawn = pawn_.Get();
    // With the pawn gone nothing is rebuilt, and the last line drawn stays as it is.
    if (!pawn || Now() < showTime_) return;
    Rebuild(*pawn);
    Draw();
}

void AimLineScript::Rebuild(PawnScript& pawn) {
    eng::Vector3 start = pawn.GetPosition() + eng::Vector3{0, 1, 0};
    eng::Vector3 dir = pawn.GetAttackDirection().Normalized();
    if (angle_ != 0) dir = eng::Quaternion::FromAngleAxis(float(angle_), eng::Vector3::Up()) * dir;
    points_.clear();
    points_.push_back(start);
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(eng::Engine::Get());
    // A bounce_ of 2 runs i from 0 to 2: three segments, four points. The limit is tested after
    // the point is added, so even a bounce_ of 0 gives one segment.
    for (int i = 0;; ++i) {
        eng::PhysicsHit hit;
        // Normalized again on each pass, because flattening a reflected direction can shorten it
        // and the ray length is counted in units of this vector.
        const eng::Vector3 unit = dir.Normalized();
        const bool hitSomething = physics.Raycast(start, unit, BattleData::AimLineLen, Layer::BulletBlockLayer, &hit);
        const eng::Vector3 end = hitSomething ? hit.point : start + unit * BattleData::AimLineLen;
        points_.push_back(end);
        if (i >= bounce_ || i >= BattleData::AimLinePointCount - 1) break;
        // After a miss the direction stays, so the next segment carries straight on from the end
        // of this one.
        if (hitSomething) {
            dir = eng::Reflect(unit, hit.normal);
            dir.y = 0;
        }
        start = end;
    }
}

void AimLineScript::Draw() {
    eng::LineRenderer* line = line_.Get();
    if (!line) return;
    // The count is set first so the renderer has a place for each index written below.
    line->SetPositionCount(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) line->SetPosition(i, points_[i]);
}

eng::LineRenderer* AimLineScript::Line() const { return line_.Get(); }

}  // namespace thimbra
