#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Camera;
class RectTransform;
class SceneObject;

// A point projected onto the screen: pixels with (0, 0) at the lower-left corner, and the depth in front of
// the camera along its forward axis. A point on or behind the camera's eye plane has no place on the screen;
// it is reported (inFront false) instead of being mirrored onto it, and its position is then (0, 0).
struct ScreenPoint {
    Vector2 position;
    float depth = 0;
    bool inFront = false;
};

// Conversions between the world, the screen and interface rectangles. The camera is the one that draws the
// space in question; null stands for the overlay space, whose world units are screen pixels (an overlay
// canvas's elements; a screen point there is the world point (x, y) on any plane).
class UiSpace {
public:
    static ScreenPoint WorldToScreenPoint(const Camera* camera, const Vector3& world);

    // Casts the screen point through the camera (from its near plane forward; through the overlay space along
    // +z) onto the plane of the rectangle. False when the ray runs along the plane or meets it behind its
    // start; the result is then left as it was.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& world);
    // The same hit in the rectangle's own space, measured from its pivot: the anchored position a child placed
    // there takes, when its anchors sit at this rectangle's pivot. The result is (0, 0) when the cast misses.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& local);
    // Whether the screen point falls inside the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);

    // The camera that draws the element: the drawing camera of the root canvas above it (null for an overlay
    // canvas, and for an element outside any canvas).
    static Camera* CameraOf(const SceneObject& element);
};

}  // namespace eng
