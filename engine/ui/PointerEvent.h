#pragma once

#include "engine/math/Vector2.h"

namespace eng {

class Camera;

// A finger on an interface element, as its handlers are told: screen pixels, (0, 0) at the lower left.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;       // where the finger is now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // since the last event of this finger
    // The camera that draws the element under the press (null for an overlay canvas), to turn the screen
    // points into the element's space.
    const Camera* camera = nullptr;
};

// What a component does with drags that start on its object or below it: a component derives from it beside
// Component, and UiEvents (or the pointer input) calls it. Between a begin and an end come the drags.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace eng
