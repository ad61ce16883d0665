// The queries of PhysicsWorld: rays, sweeps and overlaps on Bullet's broadphase and narrow phase.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"

namespace eng {
namespace {

// Sweeps longer than this are cut short; Bullet's broadphase rays need finite end points.
constexpr float kLongestSweep = 1.0e6f;
// Shapes thinner than this are treated as this thick (a sphere of radius 0 would be a ray).
constexpr float kThinnest = 1.0e-4f;
// Colliders an all-hits sweep can report as overlapped at its start.
constexpr std::size_t kStartOverlapCapacity = 64;

bool Admits(const QueryFilter& filter, const btCollisionObject* object) {
    const Collider* collider = ColliderOf(object);
    if (collider == nullptr || collider == filter.ignore) return false;
    return filter.includeTriggers || !collider->IsTrigger();
}

void ApplyMask(btCollisionWorld::ContactResultCallback& callback, const QueryFilter& filter) {
    callback.m_collisionFilterGroup = -1;
    callback.m_collisionFilterMask = filter.layerMask;
}

// Distinct colliders overlapping a probe shape, written into a span; with stopAtFirst only whether any does.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& probe, const QueryFilter& filter, std::span<Collider*> found,
                     bool stopAtFirst)
        : probe_(probe), filter_(filter), found_(found), stopAtFirst_(stopAtFirst) {
        ApplyMask(*this, filter);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (stopAtFirst_ && any_) return false;
        return ContactResultCallback::needsCollision(proxy) &&
               Admits(filter_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const btCollisionObject* other = first->getCollisionObject() == &probe_ ? second->getCollisionObject()
                                                                               : first->getCollisionObject();
        any_ = true;
        Collider* collider = ColliderOf(other);
        const auto written = found_.begin() + static_cast<std::ptrdiff_t>(count_);
        if (count_ < found_.size() && std::find(found_.begin(), written, collider) == written) found_[count_++] = collider;
        return 0;
    }

    bool Any() const { return any_; }
    int Count() const { return static_cast<int>(count_); }

private:
    const btCollisionObject& probe_;
    const QueryFilter& filter_;
    std::span<Collider*> found_;
    std::size_t count_ = 0;
    bool stopAtFirst_;
    bool any_ = false;
};

// The nearest hit of a ray or sweep. Bullet reports a collider that the query starts in either not at
// all or at fraction 0, so a hit at (nearly) 0 is only a candidate: it counts unless the start shape
// really overlaps that collider, which is checked once the query is over (never inside Bullet's callback).
class NearestPicker {
public:
    static constexpr btScalar kNearZero = 1e-4f;

    // A hit as Bullet reports it (the handle to the collider is made only for the hit that is picked).
    struct Hit {
        btVector3 point, normal;
        float distance;
        btScalar fraction;
        const btCollisionObject* object;
    };

    // Returns the fraction below which later hits are still of interest.
    btScalar Offer(const Hit& hit, bool anyWillDo) {
        if (hit.fraction <= kNearZero) {
            if (candidateCount_ < candidates_.size()) candidates_[candidateCount_++] = hit;
            return hasBest_ ? best_.fraction : 1;
        }
        if (!hasBest_ || hit.fraction < best_.fraction) {
            best_ = hit;
            hasBest_ = true;
        }
        return anyWillDo ? 0 : best_.fraction;
    }

    // The nearest hit that does not start overlapped, if any.
    // The start shape is the query's shape at its start pose.
    bool Pick(btCollisionWorld& world, const btConvexShape& startShape, const btTransform& startPose, PhysicsHit* out) const;

private:
    std::array<Hit, 8> candidates_;  // filled up to candidateCount_
    std::size_t candidateCount_ = 0;
    Hit best_;
    bool hasBest_ = false;
};

// Within this distance of touching, whether a start shape overlaps a collider is left to Bullet's contact
// test, so that both agree where it matters; further in or out, the gap alone decides.
constexpr btScalar kTouchingBand = 0.05f;

// The gap between a sphere and a sphere, box or capsule collider (negative when they overlap), from the
// shapes as Bullet holds them: a box is its core grown by its margin, with rounded edges. Nothing for
// other shapes.
std::optional<btScalar> SphereGap(const btVector3& centre, btScalar radius, const btCollisionObject& object) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!(shape.getLocalScaling() == btVector3(1, 1, 1))) return std::nullopt;
    const btVector3 local = object.getWorldTransform().invXform(centre);
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return local.length() - static_cast<const btSphereShape&>(shape).getRadius() - radius;
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3& core = box.getHalfExtentsWithoutMargin();
            btVector3 nearest = local;
            nearest.setMax(-core);
            nearest.setMin(core);
            return (local - nearest).length() - box.getMargin() - radius;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            const btScalar half = capsule.getHalfHeight();
            btVector3 nearest(0, 0, 0);
            nearest[axis] = btClamped(local[axis], -half, half);
            return (local - nearest).length() - capsule.getRadius() - radius;
        }
        default:
            return std::nullopt;
    }
}

bool StartsOverlapping(btCollisionWorld& world, const btConvexShape& shape, const btTransform& pose,
                       const btCollisionObject& object) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        if (const auto gap = SphereGap(pose.getOrigin(), radius, object)) {
            if (*gap < -kTouchingBand) return true;
            if (*gap > kTouchingBand) return false;
        }
    }
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    return Touch(world, probe, const_cast<btCollisionObject&>(object));
}

bool NearestPicker::Pick(btCollisionWorld& world, const btConvexShape& startShape, const btTransform& startPose,
                         PhysicsHit* out) const {
    const Hit* nearest = nullptr;
    for (std::size_t i = 0; i < candidateCount_; ++i) {
        const Hit& candidate = candidates_[i];
        if (nearest && candidate.fraction >= nearest->fraction) continue;
        if (!StartsOverlapping(world, startShape, startPose, *candidate.object)) nearest = &candidate;
    }
    if (!nearest && hasBest_) nearest = &best_;
    if (!nearest) return false;
    if (out) *out = PhysicsHit{FromBt(nearest->point), FromBt(nearest->normal), nearest->distance, ColliderOf(nearest->object)};
    return true;
}

// The shape, pose and path of one sweep.
struct Sweep {
    const btConvexShape& shape;
    btTransform start;
    Vector3 direction;  // unit length, or zero for no movement
    float distance;
};

// Keeps the nearest admitted hit (or just the first one when any hit will do), or all of them, one per
// collider, skipping the colliders the sweep started in (given for all hits, sorted out afterwards by the
// picker for the nearest).
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    enum class Mode { Nearest, Any, All };

    SweepCollector(Mode mode, const QueryFilter& filter, const Sweep& sweep, std::span<Collider* const> startOverlaps,
                   std::span<PhysicsHit> hits, std::size_t firstSlot)
        : mode_(mode), filter_(filter), sweep_(sweep), startOverlaps_(startOverlaps), hits_(hits), count_(firstSlot) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = filter.layerMask;
        startSphere_ = mode != Mode::All && sweep.shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Admits(filter_, object)) return false;
        if (startSphere_ && ClearlyOverlapsAtStart(*object)) return false;
        const Collider* collider = ColliderOf(object);
        return std::find(startOverlaps_.begin(), startOverlaps_.end(), collider) == startOverlaps_.end();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const NearestPicker::Hit hit{result.m_hitPointLocal, normal.normalized(), result.m_hitFraction * sweep_.distance,
                                     result.m_hitFraction, result.m_hitCollisionObject};
        if (mode_ == Mode::All) return KeepPerCollider(hit);
        m_closestHitFraction = picker_.Offer(hit, mode_ == Mode::Any);
        return m_closestHitFraction;
    }

    const NearestPicker& Picker() const { return picker_; }
    int Count() const { return static_cast<int>(count_); }

private:
    // A convex sweep that starts overlapping a collider reports it at fraction 0 or not at all, and the
    // nearest hit leaves such a collider out: one that a sphere clearly starts in needs no sweep test.
    bool ClearlyOverlapsAtStart(const btCollisionObject& object) const {
        const btScalar radius = static_cast<const btSphereShape&>(sweep_.shape).getRadius();
        const auto gap = SphereGap(sweep_.start.getOrigin(), radius, object);
        return gap && *gap < -kTouchingBand;
    }

    // A mesh reports every triangle it touches: one entry per collider, the nearest contact. Bullet reports
    // colliders in no particular order, so a full buffer keeps the nearest hits: a new one takes the place
    // of the farthest kept when it is nearer.
    btScalar KeepPerCollider(const NearestPicker::Hit& hit) {
        Collider* collider = ColliderOf(hit.object);
        const PhysicsHit kept{FromBt(hit.point), FromBt(hit.normal), hit.distance, collider};
        const auto held = hits_.first(count_);
        for (PhysicsHit& earlier : held) {
            if (earlier.collider.Get() != collider) continue;
            if (kept.distance < earlier.distance) earlier = kept;
            return 1;
        }
        if (count_ < hits_.size()) {
            hits_[count_++] = kept;
            return 1;
        }
        const auto farthest = std::max_element(held.begin(), held.end(), [](const PhysicsHit& x, const PhysicsHit& y) {
            return x.distance < y.distance;
        });
        if (farthest != held.end() && kept.distance < farthest->distance) *farthest = kept;
        return 1;
    }

    Mode mode_;
    const QueryFilter& filter_;
    const Sweep& sweep_;
    std::span<Collider* const> startOverlaps_;
    std::span<PhysicsHit> hits_;
    std::size_t count_;
    NearestPicker picker_;
    bool startSphere_ = false;
};

// Colliders that the shape overlaps at the start pose.
int StartOverlaps(btCollisionWorld& world, const btConvexShape& shape, const btTransform& pose,
                  const QueryFilter& filter, std::span<Collider*> found) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCollector collector(probe, filter, found, false);
    world.contactTest(&probe, collector);
    return collector.Count();
}

bool AnyOverlap(btCollisionWorld& world, const btConvexShape& shape, const btTransform& pose, const QueryFilter& filter) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCollector collector(probe, filter, {}, true);
    world.contactTest(&probe, collector);
    return collector.Any();
}

Vector3 Direction(const Vector3& direction) { return direction.Normalized(); }

float SweepLength(float maxDistance) { return std::fmin(std::fmax(maxDistance, 0.0f), kLongestSweep); }

// Bullet's capsule is upright along y; a capsule between two points is turned from y onto their axis.
struct CapsulePose {
    float between;
    btTransform pose;
};

CapsulePose CapsuleBetween(const Vector3& point1, const Vector3& point2) {
    const Vector3 axis = point2 - point1;
    const float length = axis.Length();
    const Quaternion turn = length > kThinnest ? Quaternion::FromToRotation(Vector3::Up(), axis) : Quaternion::Identity();
    return {length, ToBt(turn, (point1 + point2) * 0.5f)};
}

float Thick(float radius) { return std::fmax(radius, kThinnest); }

}  // namespace

// ----- the shared sweep -----

namespace {

int RunSweep(btCollisionWorld& world, const Sweep& sweep, const QueryFilter& filter, SweepCollector::Mode mode,
             PhysicsHit* nearest, std::span<PhysicsHit> hits) {
    const bool all = mode == SweepCollector::Mode::All;
    std::array<Collider*, kStartOverlapCapacity> startBuffer;  // filled up to `started`
    const int started = all ? StartOverlaps(world, sweep.shape, sweep.start, filter, startBuffer) : 0;
    const std::span<Collider* const> startOverlaps(startBuffer.data(), static_cast<std::size_t>(started));

    std::size_t firstSlot = 0;
    if (all) {
        for (Collider* collider : startOverlaps) {
            if (firstSlot == hits.size()) break;
            hits[firstSlot++] = PhysicsHit{Vector3::Zero(), -sweep.direction, 0, collider};
        }
    }
    if (sweep.direction == Vector3::Zero() || sweep.distance <= 0) return static_cast<int>(firstSlot);

    SweepCollector collector(mode, filter, sweep, startOverlaps, hits, firstSlot);
    btTransform end = sweep.start;
    end.setOrigin(sweep.start.getOrigin() + ToBt(sweep.direction * sweep.distance));
    world.convexSweepTest(&sweep.shape, sweep.start, end, collector);
    if (all) return collector.Count();
    return collector.Picker().Pick(world, sweep.shape, sweep.start, nearest) ? 1 : 0;
}

SweepCollector::Mode ModeFor(const PhysicsHit* hit) {
    return hit ? SweepCollector::Mode::Nearest : SweepCollector::Mode::Any;
}

}  // namespace

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              const QueryFilter& filter, PhysicsHit* hit) {
    PrepareQuery();
    const btSphereShape shape(Thick(radius));
    const Sweep sweep{shape, ToBt(Quaternion::Identity(), origin), Direction(direction), SweepLength(maxDistance)};
    return RunSweep(bullet_->world, sweep, filter, ModeFor(hit), hit, {}) > 0;
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                std::span<PhysicsHit> hits, const QueryFilter& filter) {
    PrepareQuery();
    const btSphereShape shape(Thick(radius));
    const Sweep sweep{shape, ToBt(Quaternion::Identity(), origin), Direction(direction), SweepLength(maxDistance)};
    return RunSweep(bullet_->world, sweep, filter, SweepCollector::Mode::All, nullptr, hits);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               float maxDistance, const QueryFilter& filter, PhysicsHit* hit) {
    PrepareQuery();
    const CapsulePose capsule = CapsuleBetween(point1, point2);
    const btCapsuleShape shape(Thick(radius), capsule.between);
    const Sweep sweep{shape, capsule.pose, Direction(direction), SweepLength(maxDistance)};
    return RunSweep(bullet_->world, sweep, filter, ModeFor(hit), hit, {}) > 0;
}

int PhysicsWorld::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 float maxDistance, std::span<PhysicsHit> hits, const QueryFilter& filter) {
    PrepareQuery();
    const CapsulePose capsule = CapsuleBetween(point1, point2);
    const btCapsuleShape shape(Thick(radius), capsule.between);
    const Sweep sweep{shape, capsule.pose, Direction(direction), SweepLength(maxDistance)};
    return RunSweep(bullet_->world, sweep, filter, SweepCollector::Mode::All, nullptr, hits);
}

namespace {

btBoxShape QueryBox(const Vector3& halfExtents) {
    const Vector3 half = Max(Vector3{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)},
                             Vector3{kThinnest, kThinnest, kThinnest});
    btBoxShape box(ToBt(half));
    FitBoxMargin(box, half);
    return box;
}

}  // namespace

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                           const Vector3& direction, float maxDistance, const QueryFilter& filter, PhysicsHit* hit) {
    PrepareQuery();
    const btBoxShape shape = QueryBox(halfExtents);
    const Sweep sweep{shape, ToBt(orientation, center), Direction(direction), SweepLength(maxDistance)};
    return RunSweep(bullet_->world, sweep, filter, ModeFor(hit), hit, {}) > 0;
}

int PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             const Vector3& direction, float maxDistance, std::span<PhysicsHit> hits,
                             const QueryFilter& filter) {
    PrepareQuery();
    const btBoxShape shape = QueryBox(halfExtents);
    const Sweep sweep{shape, ToBt(orientation, center), Direction(direction), SweepLength(maxDistance)};
    return RunSweep(bullet_->world, sweep, filter, SweepCollector::Mode::All, nullptr, hits);
}

// ----- rays -----

namespace {

// The nearest admitted ray hit (or the first, when any will do); colliders containing the origin are
// sorted out by the picker.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const QueryFilter& filter, const Vector3& origin, const Vector3& direction, float length, bool stopAtFirst)
        : filter_(filter), origin_(origin), direction_(direction), length_(length), stopAtFirst_(stopAtFirst) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = filter.layerMask;
        // Bullet's default ray test against convex shapes is off by up to a few millimetres.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        return Admits(filter_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const float distance = result.m_hitFraction * length_;
        const NearestPicker::Hit hit{ToBt(origin_ + direction_ * distance), normal.normalized(), distance,
                                     result.m_hitFraction, object};
        m_closestHitFraction = picker_.Offer(hit, stopAtFirst_);
        return m_closestHitFraction;
    }

    const NearestPicker& Picker() const { return picker_; }

private:
    const QueryFilter& filter_;
    Vector3 origin_, direction_;
    float length_;
    bool stopAtFirst_;
    NearestPicker picker_;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                           PhysicsHit* hit) {
    PrepareQuery();
    const Vector3 unit = Direction(direction);
    const float length = SweepLength(maxDistance);
    if (unit == Vector3::Zero() || length <= 0) return false;
    RayCollector collector(filter, origin, unit, length, hit == nullptr);
    bullet_->world.rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
    // A ray that starts inside a collider does not see it: the origin as a tiny sphere tells.
    const btSphereShape point(kThinnest);
    return collector.Picker().Pick(bullet_->world, point, ToBt(Quaternion::Identity(), origin), hit);
}

// ----- overlaps -----

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) {
    PrepareQuery();
    const btSphereShape shape(Thick(radius));
    return AnyOverlap(bullet_->world, shape, ToBt(Quaternion::Identity(), center), filter);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> colliders,
                                const QueryFilter& filter) {
    PrepareQuery();
    const btSphereShape shape(Thick(radius));
    return StartOverlaps(bullet_->world, shape, ToBt(Quaternion::Identity(), center), filter, colliders);
}

bool PhysicsWorld::CheckCapsule(const Vector3& point1, const Vector3& point2, float radius, const QueryFilter& filter) {
    PrepareQuery();
    const CapsulePose capsule = CapsuleBetween(point1, point2);
    const btCapsuleShape shape(Thick(radius), capsule.between);
    return AnyOverlap(bullet_->world, shape, capsule.pose, filter);
}

int PhysicsWorld::OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                 std::span<Collider*> colliders, const QueryFilter& filter) {
    PrepareQuery();
    const CapsulePose capsule = CapsuleBetween(point1, point2);
    const btCapsuleShape shape(Thick(radius), capsule.between);
    return StartOverlaps(bullet_->world, shape, capsule.pose, filter, colliders);
}

}  // namespace eng
