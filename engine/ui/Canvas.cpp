/*
 * Keeps a root screen-space canvas fitted to its screen or camera view. The setters here and the
 * creation step call Refresh directly, while OnFrame compares the layout's current inputs with
 * those stored at the last layout and refreshes on a difference. Refresh takes the camera layout
 * when DrawingCamera finds a camera and the overlay layout otherwise. Both work out the scale
 * factor first, because the rectangle's size and the transform's scale depend on it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// At distance 0 a perspective camera's view has no height, which would give the canvas a scale of
// 0.
constexpr float kMinimumPlaneDistance = 1e-3f;

Camera* FindEnabledCameraWithTag(const std::string& tag) {
    for (SceneObject* object : Engine::Get().FindAllWithTag(tag)) {
        Camera* camera = object->GetComponent<Camera>();
        if (camera && camera->Enabled()) return camera;
    }
    return nullptr;
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    Refresh();
}

Camera* Canvas::WorldCamera() const {
    // A camera set directly wins over the tag, even while it is disabled.
    if (Camera* camera = worldCamera_.Get()) return camera;
    if (worldCameraTag_.empty()) return nullptr;
    // The tag search runs again only when the remembered camera is missing or disabled, so another
    // camera with the same tag does not displace one still in use.
    if (!taggedCamera_ || !taggedCamera_->Enabled()) taggedCamera_ = FindEnabledCameraWithTag(worldCameraTag_);
    return taggedCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    Refresh();
}

void Canvas::SetWorldCameraTag(std::string tag) {
    worldCameraTag_ = std::move(tag);
    // The remembered camera was found by the old tag and would otherwise be kept for as long as it
    // stays enabled.
    taggedCamera_ = nullptr;
    Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
    // std::max would let NaN through, since its comparison with the minimum is false and the first
    // argument is returned.
    if (std::isnan(distance)) return;
    planeDistance_ = std::max(distance, kMinimumPlaneDistance);
    Refresh();
}

Camera* Canvas::DrawingCamera() const {
    return renderMode_ == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent, so that the canvas does not find itself.
    return !parent || !parent->Owner().GetComponentInParent<Canvas>();
}

void Canvas::OnCreate() {
    created_ = true;
    Refresh();
}

void Canvas::OnFrame() {
    // The key leaves out the plane distance and the scaler's settings; their setters call Refresh
    // themselves.
    if (CurrentKey() != laidOut_) Refresh();
}

Canvas::LayoutKey Canvas::CurrentKey() const {
    const Screen& screen = Engine::Get().GetScreen();
    LayoutKey key;
    key.screenWidth = screen.Width();
    key.screenHeight = screen.Height();
    // Without a drawing camera these fields keep their defaults, so an overlay's key changes with
    // the screen size alone.
    if (const Camera* camera = DrawingCamera()) {
        key.camera = camera->Id();
        key.cameraPose = camera->GetTransform().Version();
        key.fieldOfView = camera->FieldOfView();
        key.orthographicSize = camera->OrthographicSize();
        key.aspect = camera->Aspect();
        key.orthographic = camera->Orthographic();
        const Rect& view = camera->ViewportRect();
        key.viewX = view.x;
        key.viewY = view.y;
        key.viewWidth = view.width;
        key.viewHeight = view.height;
    }
    return key;
}

void Canvas::Refresh() {
    // Before its creation step a template may still be adding the canvas's RectTransform.
    if (!created_ || renderMode_ == RenderMode::WorldSpace || !IsRootCanvas()) return;
    laidOut_ = CurrentKey();
    if (const Camera* camera = DrawingCamera()) {
        LayOutBefore(*camera);
    } else {
        LayOutOverlay();
    }
}

void Canvas::SetSize(float width, float height) {
    RectTransform& rect = RectTransform::Of(Owner());
    // Only a real change lays the whole tree out again.
    if (rect.Pivot() != Vector2{0.5f, 0.5f}) rect.SetPivot({0.5f, 0.5f});
    const Vector2 size{width, height};
    if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
}

void Canvas::LayOutOverlay() {
    const Screen& screen = Engine::Get().GetScreen();
    const Vector2 screenSize{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ComputeScaleFactor(screenSize) : 1.0f;
    SetSize(screenSize.x / scaleFactor_, screenSize.y / scaleFactor_);
    Transform& transform = GetTransform();
    // With the pivot in the middle, half the screen size puts the lower-left corner at (0, 0). A
    // 1920 x 1080 screen with factor 2 gives a 960 x 540 rectangle at (960, 540), scaled by 2.
    transform.SetPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
    transform.SetRotation(Quaternion::Identity());
    transform.SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
}

// The camera's projection decides where the canvas goes, so that an element lands on the pixel the camera
// projects it to: the canvas's centre on the centre of the camera's view, one canvas unit scaleFactor pixels.
void Canvas::LayOutBefore(const Camera& camera) {
    const Rect pixels = camera.PixelRect();
    const Vector2 screenSize{pixels.width, pixels.height};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ComputeScaleFactor(screenSize) : 1.0f;
    SetSize(screenSize.x / scaleFactor_, screenSize.y / scaleFactor_);
    const Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, planeDistance_});
    const Vector3 top = camera.ViewportToWorldPoint({0.5f, 1, planeDistance_});
    // From the centre to the top is half the view's height, hence the 2. If that half is 5 world
    // units and the view is 1000 pixels high, a pixel is 0.01 units; factor 2 then makes the scale
    // 0.02, and the 500 unit high canvas spans the full 10. A view without height falls back to 1
    // instead of dividing by 0.
    const float worldPerPixel = pixels.height > 0 ? 2 * Distance(top, centre) / pixels.height : 1.0f;
    const float scale = worldPerPixel * scaleFactor_;
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(centre, camera.GetTransform().Rotation());
    // The scale is the canvas's world scale; a parent's scale is taken out.
    const Transform* parent = transform.Parent();
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    transform.SetLocalScale({scale / parentScale.x, scale / parentScale.y, scale / parentScale.z});
}

}  // namespace eng
