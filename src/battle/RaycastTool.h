#pragma once

#include <span>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHit.h"

namespace eng {
class BoxCollider;
class CapsuleCollider;
}  // namespace eng

namespace thimbra {

// The battle runtime's layer over the physics queries: it turns a pawn's collider into the world-space
// shape of a sweep, so that a pawn can ask what it would hit if it moved. Directions need not be unit
// length. Layer masks are bit sets of the layers in Layer.h. Main thread only; queries run in the
// engine's physics world.
class RaycastTool {
public:
    // A ray at height 0.5 from (from.x, from.z) towards (to.x, to.z), whatever the heights of the two points.
    static bool CheckHitFromTo(const eng::Vector3& from, const eng::Vector3& to, int layerMask);
    static bool CheckHitDirection(const eng::Vector3& from, const eng::Vector3& direction, float distance, int layerMask);

    // The capsule of a collider, taken upright along world y whatever the object's rotation: centre = the
    // object's position + the collider's centre offset (unrotated, unscaled), radius scaled by the object's
    // z scale, hemisphere centres at ±(y scale × height / 2 − radius). A capsule shorter than its diameter
    // gives a negative half length; its end points then swap places and the sweep is made all the same.
    static bool CapsuleCast(const eng::CapsuleCollider& collider, const eng::Vector3& dir, float maxDistance, int layerMask);
    static bool CapsuleCastHit(const eng::CapsuleCollider& collider, const eng::Vector3& dir, eng::PhysicsHit& hit,
                               float maxDistance, int layerMask);
    static bool CapsuleCastHit(const eng::CapsuleCollider& collider, const eng::Vector3& originOffset,
                               const eng::Vector3& dir, eng::PhysicsHit& hit, float maxDistance, int layerMask);
    // Every hit, unsorted, written into the buffer (at most its size); returns the count.
    static int CapsuleCastHitAll(const eng::CapsuleCollider& collider, const eng::Vector3& dir,
                                 std::span<eng::PhysicsHit> buffer, float maxDistance, int layerMask);

    // The box of a collider: centre = position + centre offset (unrotated, unscaled), half extents = world
    // scale × size / 2, turned by the object's world rotation.
    static bool BoxCast(const eng::BoxCollider& collider, const eng::Vector3& dir, float maxDistance, int layerMask);

    // Every hit of a sphere sweep written into the buffer, sorted nearest first; returns the count.
    static int CheckSphereHitAll(const eng::Vector3& origin, const eng::Vector3& dir, float radius, float moveDis,
                                 std::span<eng::PhysicsHit> buffer, int layerMask);
};

}  // namespace thimbra
