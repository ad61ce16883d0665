/*
 * Moves a simulated position along the nav mesh inside a Detour path corridor, and optionally
 * makes the object's transform follow it. Requests only set flags; Step then catches up with mesh
 * changes, computes a pending path, checks the polygons ahead, steers and finally moves the
 * transform. The corridor holds the position and the remaining polygons, and nextPosition_ is
 * copied from it after each move. A null corridor mesh means the agent is not placed, and Step
 * does nothing further until it is.
 */
#include "engine/navigation/NavAgent.h"

#include <DetourPathCorridor.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshDetour.h"
#include "engine/navigation/NavigationSystem.h"

namespace eng {
namespace {

// Sizes both the corridor and the search buffer in ComputePath, so a found path always fits the
// corridor.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 8;
// Polygons ahead on the path that are checked each step for having been closed by an obstacle.
constexpr int kValidityLookAhead = 16;
// Closer than this to the end of the path counts as there, whatever the stopping distance.
constexpr float kArrivalTolerance = 0.01f;
// Half extents of the search box: a polygon is looked for up to 2 units sideways and 4 units up or
// down.
const Vector3 kSearchExtents{2, 4, 2};

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

}  // namespace

struct NavAgent::Corridor {
    Corridor() { path.init(kMaxPathPolygons); }

    dtPathCorridor path;
    NavMesh* mesh = nullptr;  // the mesh the corridor's polygons belong to
    // The navigation system's generation that the agent was last placed for; ~0u stands for none,
    // so that the next FollowMeshChange places it.
    unsigned generation = ~0u;
};

NavAgent::NavAgent() : corridor_(std::make_unique<Corridor>()) {}
// Defined here because destroying the unique_ptr needs the complete Corridor type.
NavAgent::~NavAgent() = default;

// ----- lifecycle -----

void NavAgent::OnEnable() {
    NavigationSystem::Of(Engine::Get()).Add(*this);
    ResetPath();
    corridor_->generation = ~0u;  // place on the mesh at the next step
    nextPosition_ = GetTransform().Position();
    // With a mesh present the agent is placed at once and the generation recorded, so the next
    // step does not place it again. Without one the ~0u mark stays and a later step does it.
    if (NavigationSystem::Of(Engine::Get()).CurrentNavMesh()) {
        corridor_->generation = NavigationSystem::Of(Engine::Get()).Generation();
        PlaceOnMesh(nextPosition_);
    }
}

void NavAgent::OnDisable() {
    if (Engine* engine = Engine::Current()) NavigationSystem::Of(*engine).Remove(*this);
    ResetPath();
}

// ----- path -----

bool NavAgent::SetDestination(const Vector3& destination) {
    // Only records the request. A second call before the next step replaces the first, and the old
    // path is kept until ComputePath runs.
    if (!IsActiveAndEnabled() || !NavigationSystem::Of(Engine::Get()).CurrentNavMesh()) return false;
    destination_ = destination;
    pathPending_ = true;
    return true;
}

bool NavAgent::HasPath() const { return hasPath_; }

// Leaves destination_ and the corridor's position alone, so the agent keeps its place on the mesh.
void NavAgent::ResetPath() {
    hasPath_ = false;
    pathPending_ = false;
    pathStatus_ = NavPathStatus::Invalid;
    remainingDistance_ = 0;
    velocity_ = Vector3::Zero();
}

// The path survives a stop: after SetStopped(false) the agent continues along it, accelerating
// from rest.
void NavAgent::SetStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) velocity_ = Vector3::Zero();
}

// ----- position -----

bool NavAgent::PlaceOnMesh(const Vector3& position) {
    NavMesh* mesh = NavigationSystem::Of(Engine::Get()).CurrentNavMesh();
    corridor_->mesh = mesh;
    if (!mesh) return false;
    NavMesh::Detour& detour = mesh->Internals();
    dtPolyRef ref = 0;
    float nearest[3];
    detour.query->findNearestPoly(Floats(position), Floats(kSearchExtents), &detour.filter, &ref, nearest);
    // Detour can report success and still find no polygon, so the reference is tested rather than
    // the status.
    if (ref == 0) {
        corridor_->mesh = nullptr;
        return false;
    }
    // Shrinks the corridor to this one polygon and drops any path in it, which is why callers with
    // a path set pathPending_ again.
    corridor_->path.reset(ref, nearest);
    nextPosition_ = ToVector3(nearest);
    return true;
}

void NavAgent::SetNextPosition(const Vector3& position) {
    FollowMeshChange();
    if (!corridor_->mesh) {
        nextPosition_ = position;
        return;
    }
    NavMesh::Detour& detour = corridor_->mesh->Internals();
    // The corridor slides the position along the surface and stops at closed edges, so the result
    // is read back instead of taking position as given.
    corridor_->path.movePosition(Floats(position), detour.query, &detour.filter);
    nextPosition_ = ToVector3(corridor_->path.getPos());
}

bool NavAgent::Warp(const Vector3& position) {
    velocity_ = Vector3::Zero();
    if (!PlaceOnMesh(position)) return false;
    if (hasPath_) pathPending_ = true;
    if (updatePosition) GetTransform().SetPosition(nextPosition_);
    return true;
}

// ----- simulation -----

void NavAgent::FollowMeshChange() {
    NavigationSystem& navigation = NavigationSystem::Of(Engine::Get());
    if (corridor_->generation == navigation.Generation()) return;
    // A new mesh (the old one may be freed already): the old corridor's polygons mean nothing on it.
    corridor_->generation = navigation.Generation();
    // The destination is kept, so the path can be searched afresh from the new place on the mesh.
    if (hasPath_) pathPending_ = true;
    PlaceOnMesh(nextPosition_);
}

void NavAgent::Step(float dt) {
    FollowMeshChange();
    if (!corridor_->mesh) return;
    NavMesh::Detour& detour = corridor_->mesh->Internals();
    // A pending request comes before the validity check, so the check looks at the new path and
    // not at one about to be replaced.
    if (pathPending_) ComputePath();
    // Showing an obstacle clears its polygons' flags, and Detour's filter rejects polygons without
    // flags, so a path cut within the look-ahead fails here.
    if (hasPath_ && !corridor_->path.isValid(kValidityLookAhead, detour.query, &detour.filter)) {
        if (autoRepath) {
            ComputePath();
        } else {
            ResetPath();
        }
    }
    Steer(dt);
    if (updatePosition) FollowWithTransform(dt);
}

void NavAgent::ComputePath() {
    // Cleared before the search, so a destination without a path is tried once and not again at
    // every step.
    pathPending_ = false;
    NavMesh::Detour& detour = corridor_->mesh->Internals();
    dtPathCorridor& path = corridor_->path;
    dtPolyRef endRef = 0;
    float endPoint[3];
    detour.query->findNearestPoly(Floats(destination_), Floats(kSearchExtents), &detour.filter, &endRef, endPoint);
    dtPolyRef polygons[kMaxPathPolygons];
    int count = 0;
    // If either end has no polygon, count stays 0 and the path is reset below.
    if (endRef != 0 && path.getFirstPoly() != 0) {
        detour.query->findPath(path.getFirstPoly(), endRef, path.getPos(), endPoint, &detour.filter, polygons, &count,
                               kMaxPathPolygons);
    }
    if (count == 0) {
        ResetPath();
        return;
    }
    // When the goal cannot be reached, Detour returns the way to the polygon nearest to it, so a
    // last polygon other than endRef means a partial path.
    pathStatus_ = polygons[count - 1] == endRef ? NavPathStatus::Complete : NavPathStatus::Partial;
    if (pathStatus_ == NavPathStatus::Partial) {
        // The path ends at the reachable point nearest to the destination.
        detour.query->closestPointOnPoly(polygons[count - 1], endPoint, endPoint, nullptr);
    }
    path.setCorridor(endPoint, polygons, count);
    hasPath_ = true;
}

void NavAgent::Steer(float dt) {
    if (!hasPath_) return;
    NavMesh::Detour& detour = corridor_->mesh->Internals();
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polygons[kMaxCorners];
    // Returns at most the next kMaxCorners turning points; the end flag on the last one tells
    // whether the path's end is among them.
    const int count = corridor_->path.findCorners(corners, flags, polygons, kMaxCorners, detour.query, &detour.filter);
    const Vector3 position = ToVector3(corridor_->path.getPos());
    float remaining = 0;
    Vector3 from = position;
    for (int i = 0; i < count; ++i) {
        remaining += Distance(from, ToVector3(&corners[i * 3]));
        from = ToVector3(&corners[i * 3]);
    }
    remainingDistance_ = remaining;
    const bool endInSight = count > 0 && (flags[count - 1] & DT_STRAIGHTPATH_END) != 0;
    const float room = remaining - stoppingDistance;
    // Also keeps the code below valid: corners[0] exists, and room is positive wherever the
    // braking formula or the step limit uses it.
    if (isStopped_ || count == 0 || (endInSight && room <= kArrivalTolerance)) {
        velocity_ = Vector3::Zero();
        return;
    }

    const Vector3 direction = Flat(ToVector3(corners) - position).Normalized();
    float desiredSpeed = speed;
    // The highest speed from which the agent can still stop within room, from v² = 2as. With
    // acceleration 8 and room 0.5 it is about 2.83; at speed 3.5 braking starts about 0.77 before
    // the stopping point.
    if (autoBraking && endInSight) desiredSpeed = std::fmin(speed, std::sqrt(2 * acceleration * room));
    // Limits the change of velocity, in turns as well as in speed: acceleration 8 and dt 0.02
    // allow 0.16 per step.
    velocity_ = MoveTowards(velocity_, direction * desiredSpeed, acceleration * dt);
    Vector3 step = velocity_ * dt;
    // Never past the point where the stopping distance is reached.
    if (endInSight && step.Length() > room) step = step.Normalized() * room;
    corridor_->path.movePosition(Floats(position + step), detour.query, &detour.filter);
    nextPosition_ = ToVector3(corridor_->path.getPos());
}

void NavAgent::FollowWithTransform(float dt) {
    Transform& transform = GetTransform();
    transform.SetPosition(nextPosition_);
    const Vector3 heading = Flat(velocity_);
    // An agent nearly at rest has no usable heading, so it keeps its rotation. The tolerance
    // serves here as a speed.
    if (heading.Length() < kArrivalTolerance) return;
    transform.SetRotation(RotateTowards(transform.Rotation(), Quaternion::LookRotation(heading), angularSpeed * dt));
}

}  // namespace eng
