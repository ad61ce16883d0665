/*
 * Works out an obstacle's world bounds and reports to the navigation system when the component is
 * switched on or off.
 */
#include "engine/navigation/NavObstacle.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"

namespace eng {

void NavObstacle::WorldBounds(Vector3& min, Vector3& max) const {
    const Transform& transform = GetTransform();
    const Vector3 centre = transform.TransformPoint(center_);
    const Vector3 half = size_ * 0.5f;
    const std::array<Vector3, 3> axes{transform.TransformVector({half.x, 0, 0}), transform.TransformVector({0, half.y, 0}),
                                      transform.TransformVector({0, 0, half.z})};
    Vector3 reach;
    // Adding absolute components gives the axis-aligned extent of a turned box: half edges of 1
    // turned 45 degrees about y reach about 1.41 along both x and z.
    for (const Vector3& axis : axes) reach += Vector3{std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)};
    min = centre - reach;
    max = centre + reach;
}

void NavObstacle::OnEnable() { NavigationSystem::Of(Engine::Get()).ObstacleChanged(*this, true); }

void NavObstacle::OnDisable() {
    // Disabling may happen with no current engine; then there is no navigation system to tell.
    if (Engine* engine = Engine::Current()) NavigationSystem::Of(*engine).ObstacleChanged(*this, false);
}

}  // namespace eng
