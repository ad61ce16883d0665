#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TransformFollower.h"
#include "engine/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;
struct btDbvtNode;

namespace eng {

class PhysicsWorld;

// Base of every collision volume. A collider sits on its object's layer and follows its object's
// transform (position, rotation and scale; the centre offset is in the object's local space). While the
// component is enabled on an active object it is part of the physics world of the engine.
// A trigger is seen by queries and reports enter/stay/exit contacts, but blocks no character mover.
// A static collider is room geometry: two static colliders never report contacts to each other, and a
// static collider is brought up to date with its transform at each physics step (and whenever one of
// its own settings changes) rather than before every query.
class Collider : public Component, private TransformFollower {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    bool IsStatic() const { return isStatic_; }
    void SetStatic(bool isStatic);
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    // The object's layer (0-31).
    int Layer() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The Bullet shape of this collider at a world scale (each component already made non-negative).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // Subclasses call this when a dimension changes, so the shape is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    void OnFollowedTransformChanged() override;

    bool isTrigger_ = false;
    bool isStatic_ = false;
    Vector3 center_;

    // Owned by the physics world's bookkeeping while registered.
    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> body_;
    std::uint64_t syncedVersion_ = ~std::uint64_t{0};
    int syncedLayer_ = -1;
    Vector3 shapeScale_;
    btDbvtNode* triggerLeaf_ = nullptr;  // this trigger's place in the world's tree of triggers
    bool settingsDirty_ = true;
    bool markedChanged_ = false;
    bool markedMoved_ = false;
    bool markedBodyChanged_ = false;
};

}  // namespace eng
