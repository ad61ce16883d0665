#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class SceneObject;
class TransformFollower;

// Position, rotation and scale of a scene object relative to its parent, and the object's place in the
// hierarchy. World values are computed from the parent chain on demand. Owned by its scene object.
class Transform : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform() override;

    SceneObject& Owner() const { return owner_; }

    // ----- hierarchy -----
    Transform* Parent() const { return parent_; }
    // Re-parents; with keepWorldPose the world position, rotation and scale stay as they were, otherwise the
    // local values stay. Refused (false) when the new parent is this transform or one of its descendants.
    bool SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& Root();
    std::size_t ChildCount() const { return children_.size(); }
    Transform* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a descendant by a "/"-separated path of names ("Body/Muzzle").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);

    // ----- local pose -----
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::FromEuler(degrees)); }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);

    // ----- world pose -----
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::FromEuler(degrees)); }
    // The world scale as the product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the rotation so that forward points along the direction (with world up); a zero direction is ignored.
    void SetForward(const Vector3& direction);
    void LookAt(const Vector3& point, const Vector3& up = Vector3::Up());
    void Translate(const Vector3& offset, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);

    // ----- conversions between local and world space -----
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const { return Rotation().Inverse() * direction; }
    // Directions with scale applied (a local offset to a world offset).
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;
    Matrix4x4 LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }

    // Bumped whenever this transform or one of its ancestors changes, so that followers (colliders) can
    // tell cheaply whether they must re-read the pose.
    std::uint64_t Version() const;

    // Followers are told of every change to this transform's world pose as it happens, so that they can
    // keep a list of what moved instead of checking every version. A change reaches the followers of all
    // descendants; the walk skips the branches that have none.
    void AddFollower(TransformFollower& follower);
    void RemoveFollower(TransformFollower& follower);

private:
    friend class Engine;
    friend class SceneObject;
    void DetachFromParent();
    void AttachTo(Transform& parent);
    void Touch();
    void TellFollowers() const;
    void TellOwnFollowers() const;
    // Adds to the count of followers on and below this transform, here and in each ancestor.
    void CountFollowersUp(std::ptrdiff_t delta);

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    std::uint64_t version_ = 0;
    std::vector<TransformFollower*> followers_;
    std::size_t followersInSubtree_ = 0;
};

}  // namespace eng
