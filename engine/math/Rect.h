#pragma once

#include "engine/math/Vector2.h"

namespace eng {

// An axis-aligned rectangle from its minimum corner (x, y) and its size. A rectangle with a negative or
// zero size contains no point and overlaps nothing.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float XMin() const { return x; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMin() const { return y; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }

    // Half-open on both axes, [XMin, XMax) x [YMin, YMax), so rectangles that tile an area share no point.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // True when the interiors intersect; rectangles that only touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax() &&
               width > 0 && height > 0 && other.width > 0 && other.height > 0;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
