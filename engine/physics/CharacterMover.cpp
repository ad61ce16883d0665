#include "engine/physics/CharacterMover.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Slides after this many contacts in one move are dropped: enough for a corner between a wall and a floor.
constexpr int kMaxSlides = 4;
constexpr float kShortestMove = 1.0e-5f;
// Below this cosine between the motion and a surface the contact counts as grazing: the back-off along
// the motion is capped at skinWidth / kGrazing.
constexpr float kGrazing = 0.05f;

}  // namespace

struct CharacterMover::Capsule {
    Vector3 top, bottom;  // hemisphere centres
    float radius;
};

CharacterMover::Capsule CharacterMover::WorldCapsule(const Vector3& position) const {
    const Vector3 scale = GetTransform().LossyScale();
    const float radius = std::fabs(Radius()) * std::fmax(std::fabs(scale.x), std::fabs(scale.z));
    const float half = std::fmax(0.0f, std::fabs(Height() * scale.y) * 0.5f - radius);
    const Vector3 centre = position + GetTransform().TransformVector(Center());
    return {centre + Vector3::Up() * half, centre - Vector3::Up() * half, radius};
}

std::uint32_t CharacterMover::Classify(const Capsule& capsule, const Vector3& point) const {
    // Contacts below the lower hemisphere's centre hold the character up; above the upper one, they cap it.
    if (point.y < capsule.bottom.y - skinWidth_) return kCollidedBelow;
    if (point.y > capsule.top.y + skinWidth_) return kCollidedAbove;
    return kCollidedSides;
}

std::uint32_t CharacterMover::Move(const Vector3& motion) {
    if (!IsActiveAndEnabled()) return kCollidedNone;
    PhysicsWorld& world = PhysicsWorld::Of(Engine::Get());
    QueryFilter filter(collisionMask_);
    filter.includeTriggers = false;
    filter.ignore = this;

    Vector3 position = GetTransform().Position();
    Vector3 remaining = motion;
    std::uint32_t flags = kCollidedNone;
    for (int slide = 0; slide < kMaxSlides && remaining.Length() > kShortestMove; ++slide) {
        const Capsule capsule = WorldCapsule(position);
        const float length = remaining.Length();
        const Vector3 direction = remaining / length;
        PhysicsHit hit;
        if (!world.CapsuleCast(capsule.top, capsule.bottom, capsule.radius, direction, length + skinWidth_, filter, &hit)) {
            position += remaining;
            break;
        }
        // Stop skinWidth away from the surface, measured along its normal rather than along the motion.
        const float facing = std::fmax(-Dot(direction, hit.normal), kGrazing);
        const float travel = std::fmax(0.0f, hit.distance - skinWidth_ / facing);
        position += direction * travel;
        flags |= Classify(WorldCapsule(position), hit.point);
        // What is left of the motion runs along the surface that stopped it.
        remaining = ProjectOnPlane(remaining - direction * travel, hit.normal);
    }
    GetTransform().SetPosition(position);
    flags_ = flags;
    return flags;
}

}  // namespace eng
