#pragma once

#include <cstdint>

#include "engine/physics/CapsuleCollider.h"

namespace eng {

// Which sides of the capsule touched something during the last move.
enum CollisionFlags : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// A character's upright capsule that moves by sweeps instead of by forces: Move slides along what blocks
// it (walls, floors, other solid colliders; triggers are passed through) and reports where it touched.
// It is itself a solid capsule collider of its object, so queries and triggers see the character.
// The capsule stays `skinWidth` away from what it rests against, so that the next move starts clear of it.
class CharacterMover : public CapsuleCollider {
public:
    // Moves the object by motion (world units), sliding along blocking surfaces, and returns the collision
    // flags of the move. Does nothing (no flags) while the mover is switched off or its object is inactive.
    std::uint32_t Move(const Vector3& motion);

    // True when the last move ended standing on something.
    bool IsGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    std::uint32_t Flags() const { return flags_; }

    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }
    // The layers that block the mover (all by default).
    int CollisionMask() const { return collisionMask_; }
    void SetCollisionMask(int mask) { collisionMask_ = mask; }

private:
    struct Capsule;
    Capsule WorldCapsule(const Vector3& position) const;
    std::uint32_t Classify(const Capsule& capsule, const Vector3& point) const;

    float skinWidth_ = 0.02f;
    int collisionMask_ = -1;
    std::uint32_t flags_ = kCollidedNone;
};

}  // namespace eng
