#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace eng {

// What every drawn interface element has: a colour (its alpha fades it) and whether touches on it hit it.
class Graphic : public Component {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace eng
