#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace eng {

// A box that closes the nav mesh under it while it is shown: enabled on an active object (a cage door that
// opens is hidden by deactivating its object or switching the component off). Its footprint becomes
// separate polygons of the nav meshes built while the obstacle exists; agents whose path crosses it re-path.
class NavObstacle : public Component {
public:
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }
    bool IsShown() const { return IsActiveAndEnabled(); }

    // The world-space bounds of the box (turned with the object).
    void WorldBounds(Vector3& min, Vector3& max) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace eng
