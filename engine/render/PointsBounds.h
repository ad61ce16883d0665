#pragma once


#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace eng {

// The box around a list of world points, grown by half the widest width of the line drawn through them; a
// box of no size at `fallback` when there are no points.
template <class PointList, class PositionOf>
Bounds BoundsOfPoints(const PointList& points, PositionOf positionOf, float maxWidth, Vector3 fallback) {
    if (points.empty()) return {fallback, {}};
    Bounds box{positionOf(points.front()), {}};
    for (const auto& point : points) box.Encapsulate(positionOf(point));
    box.Expand(maxWidth * 0.5f);
    return box;
}

}  // namespace eng
