/*
 * Ages and extends the trail's points once per late step, and bounds the ribbon by them.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/PointsBounds.h"

namespace eng {

void TrailRenderer::OnLateFrame() {
    const float now = Engine::Get().GetClock().Time();
    // Points are in time order, so the first one still young enough ends the expired run; if none
    // is, find_if gives the end and the whole trail goes.
    const auto expired = std::find_if(points_.begin(), points_.end(),
                                      [&](const Point& point) { return now - point.time <= time_; });
    points_.erase(points_.begin(), expired);
    if (!emitting_) return;
    const Vector3 position = GetTransform().Position();
    if (points_.empty() || Distance(points_.back().position, position) >= minVertexDistance_) {
        points_.push_back({position, now});
    }
}

Bounds TrailRenderer::WorldBounds() const {
    return BoundsOfPoints(points_, [](const Point& point) { return point.position; }, MaxWidth(),
                          GetTransform().Position());
}

}  // namespace eng
