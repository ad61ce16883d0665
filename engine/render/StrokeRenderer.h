#pragma once

#include <algorithm>

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace eng {

// A renderer that draws a stroke (a line or a trail) whose width and colour run from its start to its end.
class StrokeRenderer : public Renderer {
public:
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color color) { endColor_ = color; }
    // Width and colour at `t` along the stroke, 0 at its start and 1 at its end.
    float WidthAt(float t) const { return eng::Lerp(startWidth_, endWidth_, t); }
    Color ColorAt(float t) const { return eng::Lerp(startColor_, endColor_, t); }

protected:
    float MaxWidth() const { return std::max(startWidth_, endWidth_); }

private:
    float startWidth_ = 1, endWidth_ = 1;
    Color startColor_ = Color::White(), endColor_ = Color::White();
};

}  // namespace eng
