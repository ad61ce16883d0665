#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/StrokeRenderer.h"

namespace eng {

// Draws a ribbon behind a moving object: each late frame step the object's world position is added as a
// point when it has moved at least MinVertexDistance from the last point, and points older than Time seconds
// (game time) fall off the tail. Width and colour run from the head (newest point) to the tail.
class TrailRenderer : public StrokeRenderer {
public:
    struct Point {
        Vector3 position;
        float time;  // game time when the point was added
    };

    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance < 0 ? 0 : distance; }
    // While not emitting, no points are added; the existing ones still age and fall off.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }

    // Oldest first.
    const std::vector<Point>& Points() const { return points_; }
    std::size_t PointCount() const { return points_.size(); }
    // Drops every point, so that an object moved far away (a pooled bullet fired again) draws no streak.
    void Clear() { points_.clear(); }
    Bounds WorldBounds() const override;

    void OnLateFrame() override;

private:
    float time_ = 5;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::vector<Point> points_;
};

}  // namespace eng
