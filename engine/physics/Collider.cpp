/*
 * Ties a collider's life and settings to the physics world: enabling adds it, while disabling,
 * destroying or deleting it removes it if world_ is set. Setters store the value and call
 * ShapeChanged, and transform changes are marked separately as moves.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetStatic(bool isStatic) {
    isStatic_ = isStatic;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

int Collider::Layer() const { return Owner().Layer(); }

void Collider::OnEnable() { PhysicsWorld::Of(Engine::Get()).Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->Remove(*this);
}

void Collider::OnFollowedTransformChanged() {
    if (world_) world_->MarkMoved(*this);
}

void Collider::ShapeChanged() {
    // Set even without a world, so that a change made before the collider is added is not lost.
    settingsDirty_ = true;
    // Settings take effect before the next query, whatever the transform sync mode.
    if (world_) world_->MarkChanged(*this);
}

}  // namespace eng
