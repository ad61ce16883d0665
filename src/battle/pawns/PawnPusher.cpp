/*
 * Sweeps a pawn's capsule along a planned motion and pushes the blocking monsters it meets. The
 * constructor picks the shape once, and TryPush casts it from the position it is given, filters
 * the hits and moves each remaining monster. The mover itself is not moved here; the caller reads
 * the result and decides.
 */
#include "src/battle/pawns/PawnPusher.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/pawns/MonsterScript.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchTryPush{"PawnPusher", "TryPush"};
constexpr int kMonsterMask = 1 << Layer::Monster;
}  // namespace

PawnPusher::PawnPusher(eng::SceneObject& owner) : transform_(&owner.GetTransform()) {
    eng::CapsuleCollider* shape = owner.GetComponent<eng::CharacterMover>();
    // The mover is preferred; it converts to a capsule collider, so the sweep below treats both
    // alike.
    shape_ = shape ? shape : owner.GetComponent<eng::CapsuleCollider>();
}

PushResult PawnPusher::TryPush(const eng::Vector3& position, const eng::Vector3& motion) {
    if (auto patched = kPatchTryPush.Run<PushResult>(this, position, motion)) return *patched;
    PushResult result;
    const eng::CapsuleCollider* shape = shape_.Get();
    if (!shape) return result;
    const eng::Vector3 centre = position + shape->Center();
    // Offset from the centre to each cap's centre: height 2 and radius 0.5 give 0.5 up and 0.5
    // down.
    const eng::Vector3 half = eng::Vector3::Up() * (shape->Height() / 2 - shape->Radius());
    const int count = eng::PhysicsWorld::Of(eng::Engine::Get())
                          .CapsuleCastAll(centre + half, centre - half, shape->Radius(), motion.Normalized(),
                                          motion.Length() + BattleData::PawnMinDistance, hits_, kMonsterMask);
    const eng::Transform* own = transform_.Get();
    // A motion of 0.3 pushes each monster by 0.1.
    const eng::Vector3 push = motion / 3;
    for (int i = 0; i < count; ++i) {
        const eng::PhysicsHit& hit = hits_[std::size_t(i)];
        const eng::Transform* struck = hit.GetTransform();
        if (!struck || struck == own) continue;
        MonsterScript* monster = struck->Owner().GetComponent<MonsterScript>();
        if (!monster || !monster->IsBlock()) continue;
        // Judged by the monster's position, not the contact point; one exactly sideways gives 0
        // and is skipped.
        if (eng::Dot(struck->Position() - position, motion) <= 0) continue;
        result.pushed = true;
        // The loop goes on after a monster that cannot move, so the others are still pushed.
        if (!monster->MonsterMovePushed(push)) result.blocked = true;
    }
    return result;
}

}  // namespace thimbra
