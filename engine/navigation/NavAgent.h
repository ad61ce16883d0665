#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

// Walks its object along the engine's nav mesh towards a destination. The navigation system steps it at
// the start of every frame: paths asked for are computed then (until that step PathPending is true), and
// the simulated position advances with the speed and acceleration. With UpdatePosition on, the object
// follows the simulated position and turns towards its motion at the angular speed; with it off the
// object stays where it is and its owner reads NextPosition and tells the agent where the object ended up
// (SetNextPosition). Switching the agent on places it on the mesh at the object's position and clears
// its path; while it is off, or stopped, it does not move.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    // ----- settings -----
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    bool autoBraking = true;       // slow down to stop at the end of the path, rather than stop dead
    bool autoRepath = true;        // find a new path when the current one is cut (an obstacle is shown)
    float stoppingDistance = 0;    // arrival this close to the destination
    bool updatePosition = true;

    // ----- path -----
    // Asks for a path; false when the agent is switched off or the engine has no nav mesh.
    bool SetDestination(const Vector3& destination);
    const Vector3& Destination() const { return destination_; }
    bool PathPending() const { return pathPending_; }
    bool HasPath() const;
    NavPathStatus PathStatus() const { return pathStatus_; }
    // Along the path to its end; 0 without a path.
    float RemainingDistance() const { return remainingDistance_; }
    void ResetPath();

    bool IsStopped() const { return isStopped_; }
    void SetStopped(bool stopped);

    // ----- position -----
    const Vector3& NextPosition() const { return nextPosition_; }
    // Moves the simulated position along the mesh towards position (where the object ended up).
    void SetNextPosition(const Vector3& position);
    // Puts the agent at the mesh point nearest to position, keeping its destination; false off the mesh.
    bool Warp(const Vector3& position);
    const Vector3& Velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;

    // One simulation step of dt seconds (the navigation system calls it).
    void Step(float dt);

private:
    struct Corridor;
    // Re-places the agent when the mesh was replaced or changed since its corridor was made.
    void FollowMeshChange();
    bool PlaceOnMesh(const Vector3& position);
    void ComputePath();
    void Steer(float dt);
    void FollowWithTransform(float dt);

    std::unique_ptr<Corridor> corridor_;
    Vector3 destination_;
    Vector3 nextPosition_;
    Vector3 velocity_;
    float remainingDistance_ = 0;
    NavPathStatus pathStatus_ = NavPathStatus::Invalid;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool isStopped_ = false;
};

}  // namespace eng
