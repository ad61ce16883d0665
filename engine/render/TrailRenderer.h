#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws a ribbon behind a moving object: each late frame step the object's world position is added as a
// point when it has moved at least MinVertexDistance from the last point, and points older than Time seconds
// (game time) fall off the tail. Width and colour run from the head (newest point) to the tail.
class TrailRenderer : public Renderer {
public:
    struct Point {
        Vector3 position;
        float time;  // game time when the point was added
    };

    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance < 0 ? 0 : distance; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color color) { endColor_ = color; }
    // While not emitting, no points are added; the existing ones still age and fall off.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }

    // Oldest first.
    const std::vector<Point>& Points() const { return points_; }
    std::size_t PointCount() const { return points_.size(); }
    // Drops every point, so that an object moved far away (a pooled bullet fired again) draws no streak.
    void Clear() { points_.clear(); }
    // Width and colour at `t` along the trail, 0 at the head and 1 at the tail.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds WorldBounds() const override;

    void OnLateFrame() override;

private:
    float time_ = 5;
    float minVertexDistance_ = 0.1f;
    float startWidth_ = 1, endWidth_ = 1;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    bool emitting_ = true;
    std::vector<Point> points_;
};

}  // namespace eng
