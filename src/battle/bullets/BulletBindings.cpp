/*
 * Describes the projectile types to the script bindings: the parameter records, the bullet with
 * its events and hit checks, the flights, the curve helper and the two beams.
 * AddBulletScriptBindings stores BindBulletScripts at start-up, and that function later fills the
 * registry it is given, group by group. Plain members are bound by pointer; lambdas step in where
 * a C++ signature does not suit a script, as with hit records to fill, flight results to raise and
 * values to copy. The helpers keep no state between calls.
 */
#include "src/battle/bullets/BulletBindings.h"

#include <array>
#include <optional>
#include <type_traits>
#include <vector>

#include "src/battle/bullets/BezierMaker.h"
#include "src/battle/bullets/BulletHitSlowFly.h"
#include "src/battle/bullets/BulletParabolicFly.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/bullets/BulletStraightFly.h"
#include "src/battle/bullets/DrawLineScript.h"
#include "src/battle/bullets/LaserScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/Out.h"
#include "engine/script/RecordBuilder.h"
#include "src/battle/bullets/BulletComponents.h"
#include "src/battle/pawns/PawnBindings.h"
#include "engine/script/ScriptBindings.h"

namespace thimbra {
namespace {

using eng::Vector3;

// Scripts use the C++ member names, but what a field means can depend on FlyType: Speed is a rate
// of travel for the drop flight and a delay in seconds for the flamer, while FlyParam1 is a delay
// for the drop and one end of the turn rate range for the crook flight.
void BindParam(eng::bind::BindingRegistry& registry) {
    eng::bind::RecordBuilder<BulletScriptParam>(registry, "BulletScriptParam")
        .Field("ID", &BulletScriptParam::ID)
        .Field("Radius", &BulletScriptParam::Radius)
        .Field("FlyType", &BulletScriptParam::FlyType)
        .Field("FlyParam1", &BulletScriptParam::FlyParam1)
        .Field("FlyParam2", &BulletScriptParam::FlyParam2)
        .Field("Direction", &BulletScriptParam::Direction)
        .Field("TargetPosition", &BulletScriptParam::TargetPosition)
        .Field("Speed", &BulletScriptParam::Speed)
        .Field("MaxDistance", &BulletScriptParam::MaxDistance)
        .Field("TargetLayerMask", &BulletScriptParam::TargetLayerMask)
        .Field("LastHitPawnID", &BulletScriptParam::LastHitPawnID)
        .Field("BounceCount", &BulletScriptParam::BounceCount)
        .Field("CurBounceCount", &BulletScriptParam::CurBounceCount)
        .Field("Pass", &BulletScriptParam::Pass)
        .Field("Pierce", &BulletScriptParam::Pierce);
}

// A flight's Update and Pass for scripts: the step or pass, and what it finds raised on the flight's bullet.
template <class Fly>
void BindFlight(eng::bind::BindingRegistry& registry, const char* name) {
    eng::bind::ClassBuilder<Fly> builder(registry, name);
    // The interface is bound through this same template and must not be named as its own base.
    if constexpr (!std::is_same_v<Fly, IBulletFly>) builder.template Base<IBulletFly>();
    // Both calls go through the bullet because Step and Pass only return their findings, which
    // would otherwise be lost. The script passes no time either: flights read no clock, and the
    // bullet hands the time in.
    builder.Method("Update", [](Fly& fly) { fly.Bullet().StepFlight(fly); })
        .Method("Pass", [](Fly& fly, const Vector3& dir) { fly.Bullet().PassFlight(fly, dir); });
}

void BindFlights(eng::bind::BindingRegistry& registry) {
    BindFlight<IBulletFly>(registry, "IBulletFly");
    BindFlight<BulletStraightFly>(registry, "BulletStraightFly");
    BindFlight<BulletParabolicFly>(registry, "BulletParabolicFly");
    BindFlight<BulletHitSlowFly>(registry, "BulletHitSlowFly");
    // Points are copied both ways. The constructor copies the script's list into the curve, and
    // the Points lambda returns by value, so a script that edits the list it got back leaves the
    // curve unchanged. The const parameter also picks one of the two Points overloads.
    eng::bind::ClassBuilder<BezierMaker>(registry, "BezierMaker")
        .Constructor([](const std::vector<Vector3>& points) { return BezierMaker(points); })
        .Method("Bezier", &BezierMaker::Bezier)
        .Property("Points", [](const BezierMaker& curve) { return curve.Points(); })
        .StaticFunction("Factorial", &BezierMaker::Factorial);
}

// The hit record comes back after the result (`local hit, info = b:CheckHit(true, dir, 0.3, mask)`);
// CheckHitAll fills the script's table and returns the count.
void BindHitChecks(eng::bind::ClassBuilder<BulletScript>& builder) {
    using eng::bind::Out;
    using eng::PhysicsHit;
    builder.Method("GetHitOrigin", &BulletScript::GetHitOrigin)
        .Method("GetHitCheckDis", &BulletScript::GetHitCheckDis)
        .Method("CheckHit",
                [](BulletScript& bullet, bool first, const Vector3& dir, Out<PhysicsHit> hit, float moveDis, int layerMask) {
                    // The Out parameter supplies the record that CheckHit fills by reference,
                    // while the bool stays the first result.
                    return bullet.CheckHit(first, dir, *hit, moveDis, layerMask);
                })
        .Method("CheckHitAll", &BulletScript::CheckHitAll)
        .Method("CheckHitWall", [](BulletScript& bullet, bool first, const Vector3& dir, Out<PhysicsHit> hit, float moveDis) {
            return bullet.CheckHitWall(first, dir, *hit, moveDis);
        });
}

void BindBullet(eng::bind::BindingRegistry& registry) {
    // The builder is a named variable because BindHitChecks goes on adding methods to the same
    // class after this chain.
    eng::bind::ClassBuilder<BulletScript> bullet(registry, "BulletScript");
    // InvokeHit is also the way a flight's own hits reach onHit, so a script that calls it raises
    // the event by the same path.
    bullet.Base<eng::Component>()
        .Event("onMoveEnd", &BulletScript::onMoveEnd)
        .Event("onHit", &BulletScript::onHit)
        .Event("onHitBullet", &BulletScript::onHitBullet)
        .Event("onPass", &BulletScript::onPass)
        .Event("onBounce", &BulletScript::onBounce)
        .Method("Init", &BulletScript::Init)
        .Method("Dispose", &BulletScript::Dispose)
        .Method("Stop", &BulletScript::Stop)
        .Method("Pass", &BulletScript::Pass)
        .Method("Return", &BulletScript::Return)
        .Method("SetPass", &BulletScript::SetPass)
        .Method("BonusPass", &BulletScript::BonusPass)
        .Method("SetTrackTarget", &BulletScript::SetTrackTarget)
        .Method("InvokeMoveEnd", &BulletScript::InvokeMoveEnd)
        .Method("InvokeHit", &BulletScript::InvokeHit)
        .Method("InvokeHitBullet", &BulletScript::InvokeHitBullet)
        .Method("InvokePass", &BulletScript::InvokePass)
        .Method("InvokeBounce", &BulletScript::InvokeBounce)
        .Property("ID", &BulletScript::ID)
        .Property("Radius", &BulletScript::Radius)
        .Property("InPass", &BulletScript::InPass)
        .Property("BonusPassCount", &BulletScript::BonusPassCount)
        .Property("TrackTarget", &BulletScript::TrackTarget)
        .Property("Fly", &BulletScript::Fly);
    BindHitChecks(bullet);
}

// The Param properties of both beams return by value, so a script reads a snapshot and cannot
// change a running beam through it. To set a beam up, scripts go through Init.
void BindBeams(eng::bind::BindingRegistry& registry) {
    eng::bind::RecordBuilder<LaserParam>(registry, "LaserParam")
        .Field("Time", &LaserParam::Time)
        .Field("Length", &LaserParam::Length)
        .Field("Radius", &LaserParam::Radius)
        .Field("TargetLayerMask", &LaserParam::TargetLayerMask);
    eng::bind::RecordBuilder<DrawLineParam>(registry, "DrawLineParam")
        .Field("Origin", &DrawLineParam::Origin)
        .Field("Dir", &DrawLineParam::Dir)
        .Field("WaitTime", &DrawLineParam::WaitTime)
        .Field("DrawTime", &DrawLineParam::DrawTime)
        .Field("DrawDis", &DrawLineParam::DrawDis)
        .Field("TargetLayerMask", &DrawLineParam::TargetLayerMask);
    eng::bind::ClassBuilder<LaserScript>(registry, "LaserScript")
        .Base<eng::Component>()
        .Event("onMoveEnd", &LaserScript::onMoveEnd)
        .Event("onHit", &LaserScript::onHit)
        // A script's record arrives as a copy; the laser's own copy (Param) holds the fixed radius.
        .Method("Init", [](LaserScript& laser, eng::SceneObject* muzzle, eng::SceneObject* laserFx, LaserParam param) {
            laser.Init(muzzle, laserFx, param);
        })
        .Method("Dispose", &LaserScript::Dispose)
        .Property("Param", [](const LaserScript& laser) { return laser.Param(); });
    eng::bind::ClassBuilder<DrawLineScript>(registry, "DrawLineScript")
        .Base<eng::Component>()
        .Event("onMoveEnd", &DrawLineScript::onMoveEnd)
        .Event("onHit", &DrawLineScript::onHit)
        .Method("Init", &DrawLineScript::Init)
        .Method("Dispose", &DrawLineScript::Dispose)
        .Property("Param", [](const DrawLineScript& line) { return line.Param(); });
}

}  // namespace

void BindBulletScripts(eng::bind::BindingRegistry& registry) {
    BindParam(registry);
    BindFlights(registry);
    BindBullet(registry);
    BindBeams(registry);
}

void AddBulletScriptBindings() {
    // Pawns go in first, since the bullets' hits and passes hand pawns to scripts.
    AddPawnScriptBindings();
    RegisterBulletComponents();
    // Only the function is handed over here; nothing is bound until an environment is made and
    // runs it on its own registry.
    eng::bind::ScriptBindings::Add("bullets", BindBulletScripts);
}

}  // namespace thimbra
