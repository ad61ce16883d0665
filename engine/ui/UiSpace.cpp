#include "engine/ui/UiSpace.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Below this the ray is taken to run along the plane.
constexpr float kParallel = 1e-7f;
// Nearer than this to the camera's eye plane a point has no place on the screen (its projection divides by
// its depth); a point on that plane computed in floats lands a rounding error to either side.
constexpr float kLeastDepth = 1e-5f;

struct Line {
    Vector3 origin;
    Vector3 direction;
    bool forwardOnly;  // a camera ray starts on the near plane; the overlay space's line has no start
};

Line ScreenLine(Vector2 screenPoint, const Camera* camera) {
    if (!camera) return {{screenPoint.x, screenPoint.y, 0}, Vector3::Forward(), false};
    const CameraRay ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    return {ray.origin, ray.direction, true};
}

}  // namespace

ScreenPoint UiSpace::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return {{world.x, world.y}, 1, true};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    if (!(screen.z > kLeastDepth)) return {{0, 0}, screen.z, false};
    return {{screen.x, screen.y}, screen.z, true};
}

bool UiSpace::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector3& world) {
    const Transform& transform = rect.GetTransform();
    const Vector3 planePoint = transform.Position();
    const Vector3 normal = transform.Rotation() * Vector3::Forward();
    const Line line = ScreenLine(screenPoint, camera);
    const float along = Dot(line.direction, normal);
    if (std::fabs(along) < kParallel) return false;
    const float distance = Dot(planePoint - line.origin, normal) / along;
    if (line.forwardOnly && distance < 0) return false;
    world = line.origin + line.direction * distance;
    return true;
}

bool UiSpace::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        local = Vector2::Zero();
        return false;
    }
    const Vector3 inRect = rect.GetTransform().InverseTransformPoint(world);
    local = {inRect.x, inRect.y};
    return true;
}

bool UiSpace::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect area = rect.LocalRect();
    return local.x >= area.XMin() && local.x <= area.XMax() && local.y >= area.YMin() && local.y <= area.YMax();
}

Camera* UiSpace::CameraOf(const SceneObject& element) {
    const Canvas* root = nullptr;
    for (const Transform* at = &element.GetTransform(); at; at = at->Parent()) {
        if (const Canvas* canvas = at->Owner().GetComponent<Canvas>()) root = canvas;
    }
    return root ? root->DrawingCamera() : nullptr;
}

}  // namespace eng
