#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A box of `size` (full edge lengths in the object's local space) around the centre offset.
class BoxCollider : public Collider {
public:
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    Vector3 size_ = Vector3::One();
};

}  // namespace eng
