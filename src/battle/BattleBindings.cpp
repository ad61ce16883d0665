/*
 * Publishes the battle constants, hit records and physics queries to the Lua scripts.
 * AddBattleScriptBindings registers BindBattleVocabulary under the name "battle"; when that
 * function runs with a registry, it fills it through the three helpers for layers, hit records and
 * RaycastTool. The helpers keep no state of their own, so everything they produce lands in the
 * registry passed in.
 */
#include "src/battle/BattleBindings.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsHit.h"
#include "src/battle/BulletHitInfo.h"
#include "src/battle/Layer.h"
#include "src/battle/MeleeHitInfo.h"
#include "src/battle/PawnType.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/Out.h"
#include "engine/script/RecordBuilder.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/script/ScriptBindings.h"

namespace thimbra {

namespace {

using eng::Vector3;

// The quoted names are what scripts write. Renaming one here breaks the scripts that use it, while
// the C++ still compiles.
void BindLayers(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<Layer>(registry, "Layer")
        .Constant("IgnoreRaycast", Layer::IgnoreRaycast)
        .Constant("Player", Layer::Player)
        .Constant("Monster", Layer::Monster)
        .Constant("Scene", Layer::Scene)
        .Constant("Bullet", Layer::Bullet)
        .Constant("TileWall", Layer::TileWall)
        .Constant("TileWater", Layer::TileWater)
        .Constant("Pet", Layer::Pet)
        .Constant("Puppet", Layer::Puppet)
        .Constant("Guardian", Layer::Guardian)
        .Constant("PetInvincible", Layer::PetInvincible)
        .Constant("StaticBlockLayer", Layer::StaticBlockLayer)
        .Constant("BulletBlockLayer", Layer::BulletBlockLayer)
        .Constant("PlayerCampLayer", Layer::PlayerCampLayer);
}

// PhysicsHit's collider goes through a getter and a setter because the record holds an eng::Ref
// while a script's value arrives as a plain pointer, which the setter wraps. Its sceneObject and
// layer are worked out from the hit by Object() and Layer() and have no setter, so a script cannot
// assign them.
void BindHitRecords(eng::bind::BindingRegistry& registry) {
    // The names are passed as std::string values, so scripts compare them as ordinary strings.
    eng::bind::ClassBuilder<PawnType>(registry, "PawnType")
        .Constant("Player", std::string(PawnType::Player))
        .Constant("Monster", std::string(PawnType::Monster))
        .Constant("Pet", std::string(PawnType::Pet))
        .Constant("Destruction", std::string(PawnType::Destruction))
        .StaticFunction("IsPlayer", &PawnType::IsPlayer)
        .StaticFunction("IsDestruction", &PawnType::IsDestruction);
    // PawnID, Position and Normal have the same names here and in MeleeHitInfo, so a script that
    // reads only these can take either record. The pierce and bounce counts exist for bullets
    // alone.
    eng::bind::RecordBuilder<BulletHitInfo>(registry, "BulletHitInfo")
        .Field("PawnID", &BulletHitInfo::PawnID)
        .Field("Position", &BulletHitInfo::Position)
        .Field("Normal", &BulletHitInfo::Normal)
        .Field("PierceCount", &BulletHitInfo::PierceCount)
        .Field("BounceCount", &BulletHitInfo::BounceCount);
    eng::bind::RecordBuilder<MeleeHitInfo>(registry, "MeleeHitInfo")
        .Field("PawnID", &MeleeHitInfo::PawnID)
        .Field("Position", &MeleeHitInfo::Position)
        .Field("Normal", &MeleeHitInfo::Normal);
    // Writable, so that a patch of a query can hand back hits of its own: `local hit = PhysicsHit()`.
    eng::bind::ClassBuilder<eng::PhysicsHit>(registry, "PhysicsHit")
        .Constructor<>()
        .Field("point", &eng::PhysicsHit::point)
        .Field("normal", &eng::PhysicsHit::normal)
        .Field("distance", &eng::PhysicsHit::distance)
        .Property(
            "collider", [](const eng::PhysicsHit& hit) { return hit.collider; },
            [](eng::PhysicsHit& hit, eng::Collider* collider) { hit.collider = eng::Ref<eng::Collider>(collider); })
        .Property("sceneObject", [](const eng::PhysicsHit& hit) { return hit.Object(); })
        .Property("layer", [](const eng::PhysicsHit& hit) { return hit.Layer(); });
}

// A script's empty table is a buffer of a pooled buffer's size.
static_assert(eng::bind::kEmptyBufferCapacity == RaycastHitPool::kBufferSize);

// The hit records of the queries that take one come back after the result:
//     local hit, info = RaycastTool.CapsuleCastHit(capsule, dir, 5, mask)
// and the queries that collect hits fill the script's table, returning the count.
void BindRaycastTool(eng::bind::BindingRegistry& registry) {
    using eng::bind::Out;
    using eng::CapsuleCollider;
    using eng::PhysicsHit;
    // CapsuleCastHit is registered twice under one name, with and without an origin offset. A
    // script passes no argument for the Out parameter, so the two forms differ in count: four
    // arguments (capsule, direction, distance, mask) or five with the offset after the capsule.
    // Both need a lambda, which picks the C++ overload and hands it the record behind Out as a
    // plain reference. The other queries are bound by address, so a change of their C++ signature
    // changes what scripts must pass.
    eng::bind::ClassBuilder<RaycastTool>(registry, "RaycastTool")
        .StaticFunction("CheckHitFromTo", &RaycastTool::CheckHitFromTo)
        .StaticFunction("CheckHitDirection", &RaycastTool::CheckHitDirection)
        .StaticFunction("CapsuleCast", &RaycastTool::CapsuleCast)
        .StaticFunction("CapsuleCastHit",
                        [](const CapsuleCollider& collider, const Vector3& dir, Out<PhysicsHit> hit, float maxDistance,
                           int layerMask) { return RaycastTool::CapsuleCastHit(collider, dir, *hit, maxDistance, layerMask); })
        .StaticFunction("CapsuleCastHit",
                        [](const CapsuleCollider& collider, const Vector3& originOffset, const Vector3& dir,
                           Out<PhysicsHit> hit, float maxDistance, int layerMask) {
                            // The offset comes before the direction. Both are Vector3, so swapping
                            // them would still compile.
                            return RaycastTool::CapsuleCastHit(collider, originOffset, dir, *hit, maxDistance, layerMask);
                        })
        .StaticFunction("CapsuleCastHitAll", &RaycastTool::CapsuleCastHitAll)
        .StaticFunction("BoxCast", &RaycastTool::BoxCast)
        .StaticFunction("CheckSphereHitAll", &RaycastTool::CheckSphereHitAll);
}

}  // namespace

// Handed to ScriptBindings::Add by address below, so its signature has to stay that of a binding
// callback. A new group of battle bindings needs its call here to reach the scripts.
void BindBattleVocabulary(eng::bind::BindingRegistry& registry) {
    BindLayers(registry);
    BindHitRecords(registry);
    BindRaycastTool(registry);
}

// The queries take engine types such as Vector3 and CapsuleCollider that the helpers above do not
// bind, so the engine's own bindings are added along with them. Call this before making the Lua
// environment that needs the battle names.
void AddBattleScriptBindings() {
    eng::AddEngineScriptBindings();
    eng::bind::ScriptBindings::Add("battle", BindBattleVocabulary);
}

}  // namespace thimbra
