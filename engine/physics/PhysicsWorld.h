#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHit.h"

namespace eng {

class Collider;
class Engine;

// What a query looks at: the layers (bit n = layer n), whether triggers count, and one collider to skip
// (a mover's own body). Converts from a plain layer mask.
struct QueryFilter {
    static constexpr int kAllLayers = -1;

    QueryFilter(int mask = kAllLayers) : layerMask(mask) {}  // NOLINT: a mask is a filter

    int layerMask = kAllLayers;
    bool includeTriggers = true;
    const Collider* ignore = nullptr;
};

// The collision world of an engine (Bullet, collision detection only, no dynamics) and its queries.
// Get it with PhysicsWorld::Of(engine); colliders join and leave it by themselves.
//
// Queries (main thread only):
//  - rays and sweeps of spheres, capsules (between two end points) and oriented boxes, each for the
//    nearest hit (or "any hit" when no hit record is asked for) or for all hits into a caller's buffer;
//  - overlap tests of spheres and capsules, any collider or all of them into a caller's buffer.
// A ray or nearest-hit sweep does not report a collider that already contains its origin or overlaps its
// start shape, so a shape resting on a wall can leave it; an all-hits sweep reports such a collider with
// distance 0, point (0, 0, 0) and the normal opposite to the sweep. Every collider is reported at most
// once per query. Buffer queries write at most the buffer's size and return the count; when there are more
// hits, a sweep keeps the nearest ones (in no particular order). They allocate nothing once warm. Triggers are seen unless the filter says otherwise. A zero direction sweeps nothing.
//
// Each physics step brings colliders up to date with their transforms, then computes trigger contacts and
// delivers enter/stay/exit to the enabled components of both objects once the pass is over (handlers may
// move, switch off or destroy colliders). Switching a collider off or destroying it ends its contacts
// without an exit notice. With automatic sync on (the default) every query first brings the non-static
// colliders whose transforms moved up to date (their transforms tell the world as they change, so a query
// costs nothing for the colliders that stood still); with it off, queries see colliders where the last
// physics step left them.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, added on first use.
    static PhysicsWorld& Of(Engine& engine);

    bool AutoSyncTransforms() const { return autoSync_; }
    void SetAutoSyncTransforms(bool autoSync) { autoSync_ = autoSync; }
    // Brings every collider (static ones too) up to date with its transform now. Colliders that did not
    // change since they were last brought up to date cost nothing.
    void SyncTransforms();

    // ----- rays -----
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                 PhysicsHit* hit = nullptr);

    // ----- sweeps -----
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryFilter& filter, PhysicsHit* hit = nullptr);
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                      std::span<PhysicsHit> hits, const QueryFilter& filter);
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     float maxDistance, const QueryFilter& filter, PhysicsHit* hit = nullptr);
    int CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                       float maxDistance, std::span<PhysicsHit> hits, const QueryFilter& filter);
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                 const Vector3& direction, float maxDistance, const QueryFilter& filter, PhysicsHit* hit = nullptr);
    int BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                   const Vector3& direction, float maxDistance, std::span<PhysicsHit> hits, const QueryFilter& filter);

    // ----- overlaps -----
    bool CheckSphere(const Vector3& center, float radius, const QueryFilter& filter);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> colliders, const QueryFilter& filter);
    bool CheckCapsule(const Vector3& point1, const Vector3& point2, float radius, const QueryFilter& filter);
    int OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius, std::span<Collider*> colliders,
                       const QueryFilter& filter);

    // Colliders currently in the world (enabled on active objects).
    std::size_t ColliderCount() const { return colliders_.size(); }

    void OnPhysicsStep() override;

private:
    friend class Collider;
    struct Bullet;
    // A trigger contact, keyed by the two colliders' ids in ascending order so that it is found whichever
    // side saw it; `a` is the trigger (the first to hear of the contact), `b` the collider it touches.
    // `heard` tells which side found the contact as a trigger: 1 the first key's, 2 the second's, 3 both
    // (then `a` is the one listed first among the world's colliders).
    struct ContactPair {
        std::uint64_t firstKey, secondKey;
        Ref<Collider> a, b;
        std::uint8_t heard = 0;
        bool operator<(const ContactPair& other) const {
            return firstKey != other.firstKey ? firstKey < other.firstKey : secondKey < other.secondKey;
        }
        bool SameAs(const ContactPair& other) const {
            return firstKey == other.firstKey && secondKey == other.secondKey;
        }
    };
    struct ContactEvent {
        ContactPair pair;
        void (Component::*hook)(Collider&);
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkChanged(Collider& collider);
    void MarkMoved(Collider& collider);
    void Sync(Collider& collider);
    void RebuildBody(Collider& collider, const Vector3& scale);
    void AddBody(Collider& collider);
    void RemoveBody(Collider& collider);
    void UpdateTriggerBounds(Collider& collider);
    // Before every query: changed settings always, moved transforms when the automatic sync is on.
    void PrepareQuery();
    // Trigger contacts are worked out again only for the colliders whose bodies changed since the last
    // physics step; the contacts between colliders that stood still are kept as they were.
    // Bullet's trees are built by insertion and never rebalanced by a collision world that is not stepped;
    // once half their leaves came in since the last rebuild, they are rebuilt from the top.
    void RebalanceTreesIfWorn();
    void UpdateTriggerContacts();
    void FindContactsOf(Collider& changed);
    void AddContactIfTouching(Collider& trigger, Collider& other);
    void OrientContact(ContactPair& pair) const;
    void DeliverTriggerContacts();

    std::unique_ptr<Bullet> bullet_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> changed_;
    std::vector<Collider*> moved_;        // non-static colliders whose transforms changed since they were synced
    std::vector<Collider*> movedStatic_;  // the same for static colliders, synced at the physics step
    std::vector<Collider*> bodyChanged_;  // colliders whose bodies changed since the last contact pass
    bool autoSync_ = true;
    std::vector<ContactPair> contacts_, previousContacts_, sortScratch_;
    std::vector<ContactEvent> events_;
    std::vector<Collider*> overlapping_;
    static constexpr std::size_t kRebalanceAtLeast = 64;
    static constexpr int kBottomUpBelow = 8;
    std::size_t insertionsSinceRebalance_ = 0;
};

}  // namespace eng
