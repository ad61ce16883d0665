/*
 * Turns points and colliders into world-space rays and sweeps and hands them to the current
 * engine's physics world. Each public query first offers its arguments to its patch slot; a result
 * from there is returned at once and no sweep is made here. The capsule queries share one
 * conversion from collider to end points and radius, computed from the object's transform at the
 * moment of the call. Hit records and buffers belong to the caller.
 */
#include "src/battle/RaycastTool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/battle/RaycastHitComparer.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {

using eng::bind::Out;

eng::bind::PatchSlot kPatchCheckHitFromTo{"RaycastTool", "CheckHitFromTo"};
eng::bind::PatchSlot kPatchCheckHitDirection{"RaycastTool", "CheckHitDirection"};
eng::bind::PatchSlot kPatchCapsuleCast{"RaycastTool", "CapsuleCast"};
// One slot serves both CapsuleCastHit overloads, so a patch has to tell them apart by their
// arguments: the longer form passes originOffset before dir.
eng::bind::PatchSlot kPatchCapsuleCastHit{"RaycastTool", "CapsuleCastHit"};
eng::bind::PatchSlot kPatchCapsuleCastHitAll{"RaycastTool", "CapsuleCastHitAll"};
eng::bind::PatchSlot kPatchBoxCast{"RaycastTool", "BoxCast"};
eng::bind::PatchSlot kPatchCheckSphereHitAll{"RaycastTool", "CheckSphereHitAll"};

eng::PhysicsWorld& Physics() { return eng::PhysicsWorld::Of(eng::Engine::Get()); }

// top and bottom are the centres of the two hemispheres, not the tips; the tips lie one radius
// further out.
struct UprightCapsule {
    eng::Vector3 top, bottom;
    float radius;
};

UprightCapsule CapsuleOf(const eng::CapsuleCollider& collider, const eng::Vector3& offset) {
    const eng::Transform& transform = collider.GetTransform();
    const eng::Vector3 centre = transform.Position() + collider.Center() + offset;
    const eng::Vector3 scale = transform.LossyScale();
    const float radius = collider.Radius() * scale.z;
    // The radius comes off because the end points are hemisphere centres. Height 2, radius 0.5 and
    // scale 1 give 2 × 0.5 − 0.5 = 0.5, so a centre at y = 1 has ends at 1.5 and 0.5 and the
    // capsule spans 0 to 2.
    const float half = scale.y * collider.Height() * 0.5f - radius;
    return {centre + eng::Vector3::Up() * half, centre + eng::Vector3::Down() * half, radius};
}

// Common body of both CapsuleCastHit forms, which differ only in the offset; read hit only when
// the result is true.
bool NearestCapsuleHit(const eng::CapsuleCollider& collider, const eng::Vector3& originOffset, const eng::Vector3& dir,
                       eng::PhysicsHit& hit, float maxDistance, int layerMask) {
    const UprightCapsule capsule = CapsuleOf(collider, originOffset);
    return Physics().CapsuleCast(capsule.top, capsule.bottom, capsule.radius, dir, maxDistance, layerMask, &hit);
}

}  // namespace

bool RaycastTool::CheckHitFromTo(const eng::Vector3& from, const eng::Vector3& to, int layerMask) {
    if (auto patched = kPatchCheckHitFromTo.Run<bool>(from, to, layerMask)) return *patched;
    // Serves as both direction and reach, so the ray ends at the target's x and z. From (0, 3, 0)
    // to (3, 0, 4) it starts at (0, 0.5, 0), runs along (3, 0, 4) and is 5 long.
    const eng::Vector3 flat{to.x - from.x, 0, to.z - from.z};
    return Physics().Raycast({from.x, 0.5f, from.z}, flat, flat.Length(), layerMask);
}

// Unlike CheckHitFromTo, this keeps the height of the start point and any vertical part of the
// direction.
bool RaycastTool::CheckHitDirection(const eng::Vector3& from, const eng::Vector3& direction, float distance,
                                    int layerMask) {
    if (auto patched = kPatchCheckHitDirection.Run<bool>(from, direction, distance, layerMask)) return *patched;
    return Physics().Raycast(from, direction, distance, layerMask);
}

bool RaycastTool::CapsuleCast(const eng::CapsuleCollider& collider, const eng::Vector3& dir, float maxDistance,
                              int layerMask) {
    if (auto patched = kPatchCapsuleCast.Run<bool>(&collider, dir, maxDistance, layerMask)) return *patched;
    const UprightCapsule capsule = CapsuleOf(collider, eng::Vector3::Zero());
    return Physics().CapsuleCast(capsule.top, capsule.bottom, capsule.radius, dir, maxDistance, layerMask);
}

// A patch of either form gets that form's arguments.
bool RaycastTool::CapsuleCastHit(const eng::CapsuleCollider& collider, const eng::Vector3& dir, eng::PhysicsHit& hit,
                                 float maxDistance, int layerMask) {
    // Out passes the record for the patch to write, so a patch that answers true is also the one
    // that has to fill it.
    if (auto patched = kPatchCapsuleCastHit.Run<bool>(&collider, dir, Out(hit), maxDistance, layerMask)) return *patched;
    return NearestCapsuleHit(collider, eng::Vector3::Zero(), dir, hit, maxDistance, layerMask);
}

// originOffset is added in world axes and shifts only the start of the sweep; the object itself
// does not move.
bool RaycastTool::CapsuleCastHit(const eng::CapsuleCollider& collider, const eng::Vector3& originOffset,
                                 const eng::Vector3& dir, eng::PhysicsHit& hit, float maxDistance, int layerMask) {
    if (auto patched = kPatchCapsuleCastHit.Run<bool>(&collider, originOffset, dir, Out(hit), maxDistance, layerMask)) {
        return *patched;
    }
    return NearestCapsuleHit(collider, originOffset, dir, hit, maxDistance, layerMask);
}

// Only the first entries, as many as the returned count, belong to this sweep. A buffer from
// RaycastHitPool still holds older records behind them.
int RaycastTool::CapsuleCastHitAll(const eng::CapsuleCollider& collider, const eng::Vector3& dir,
                                   std::span<eng::PhysicsHit> buffer, float maxDistance, int layerMask) {
    if (auto patched = kPatchCapsuleCastHitAll.Run<int>(&collider, dir, buffer, maxDistance, layerMask)) return *patched;
    const UprightCapsule capsule = CapsuleOf(collider, eng::Vector3::Zero());
    return Physics().CapsuleCastAll(capsule.top, capsule.bottom, capsule.radius, dir, maxDistance, buffer, layerMask);
}

bool RaycastTool::BoxCast(const eng::BoxCollider& collider, const eng::Vector3& dir, float maxDistance, int layerMask) {
    if (auto patched = kPatchBoxCast.Run<bool>(&collider, dir, maxDistance, layerMask)) return *patched;
    const eng::Transform& transform = collider.GetTransform();
    const eng::Vector3 centre = transform.Position() + collider.Center();
    // Physics takes half extents, hence the division: scale (2, 1, 1) with size (1, 2, 3) gives
    // (1, 1, 1.5).
    const eng::Vector3 halfExtents = eng::Scale(transform.LossyScale(), collider.Size()) / 2;
    return Physics().BoxCast(centre, halfExtents, transform.Rotation(), dir, maxDistance, layerMask);
}

int RaycastTool::CheckSphereHitAll(const eng::Vector3& origin, const eng::Vector3& dir, float radius, float moveDis,
                                   std::span<eng::PhysicsHit> buffer, int layerMask) {
    // A patched result returns before the sort below, so a patch has to leave the buffer in order
    // itself.
    if (auto patched = kPatchCheckSphereHitAll.Run<int>(origin, dir, radius, moveDis, buffer, layerMask)) return *patched;
    const int count = Physics().SphereCastAll(origin, radius, dir, moveDis, buffer, layerMask);
    // Sorts just the filled part, since stale records behind it would otherwise mix in. Distances
    // 3, 1, 2 become 1, 2, 3; equal distances fall back to collider serials.
    if (count > 1) std::sort(buffer.begin(), buffer.begin() + count, RaycastHitComparer{});
    return count;
}

}  // namespace thimbra
