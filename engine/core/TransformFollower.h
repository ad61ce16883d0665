#pragma once

namespace eng {

// Something that mirrors a transform elsewhere (a collider in the collision world) and wants to hear, the
// moment it happens, that the pose it mirrors may have changed: the transform's own or an ancestor's pose,
// its place in the hierarchy, or its object's layer. Registered with Transform::AddFollower; a follower
// removes itself before it goes away.
class TransformFollower {
public:
    virtual void OnFollowedTransformChanged() = 0;

protected:
    ~TransformFollower() = default;
};

}  // namespace eng
