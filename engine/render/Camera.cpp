/*
 * Turns the camera's settings and its object's pose into matrices, and carries points between
 * world, viewport and pixel space. Matrices and the pixel rectangle are worked out afresh on each
 * call, so a changed setting, target or pose counts at once. PixelRect feeds Aspect, Aspect feeds
 * ProjectionMatrix, and the point conversions build on these. Drawing is handed to the engine's
 * RenderSystem.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace eng {
namespace {

constexpr float kMinimumExtent = 1e-5f;

// Keeps a point that lies on the camera's eye plane finite instead of dividing by zero.
float SafeW(float w) {
    if (std::fabs(w) >= kMinimumExtent) return w;
    return w < 0 ? -kMinimumExtent : kMinimumExtent;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* camera : Engine::Get().FindComponents<Camera>()) {
        if (camera->Enabled() && camera->Owner().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isnan(degrees)) fieldOfView_ = std::clamp(degrees, kMinimumExtent, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
    if (!std::isnan(distance)) nearClipPlane_ = std::max(distance, kMinimumExtent);
}

void Camera::SetFarClipPlane(float distance) {
    // Stored as given, even below the near plane; ProjectionMatrix compares the two, so they can
    // be set in either order.
    if (!std::isnan(distance)) farClipPlane_ = distance;
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    const Rect pixels = PixelRect();
    return pixels.height > 0 && pixels.width > 0 ? pixels.width / pixels.height : 1.0f;
}

// Zero, negative and NaN all fail the comparison and store 0, which brings back the pixel
// rectangle's ratio.
void Camera::SetAspect(float aspect) { aspect_ = aspect > 0 ? aspect : 0; }

Rect Camera::PixelRect() const {
    const Screen& screen = Engine::Get().GetScreen();
    const float width = float(targetTexture_ ? targetTexture_->Width() : screen.Width());
    const float height = float(targetTexture_ ? targetTexture_->Height() : screen.Height());
    // A viewport rect of (0.5, 0, 0.5, 1) on an 800 x 600 target gives (400, 0, 400, 600).
    return {viewportRect_.x * width, viewportRect_.y * height, viewportRect_.width * width,
            viewportRect_.height * height};
}

void Camera::OnCreate() { RenderSystem::Of(Engine::Get()); }

void Camera::Render() { RenderSystem::Of(Engine::Get()).RenderCamera(*this, nullptr, ""); }

void Camera::RenderWithShader(const Shader& replacement, const std::string& tag) {
    RenderSystem::Of(Engine::Get()).RenderCamera(*this, &replacement, tag);
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& transform = GetTransform();
    // Unit scale keeps view-space z in world units, as the clip distances and point depths expect.
    return Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float farPlane = std::max(farClipPlane_, nearClipPlane_ + kMinimumExtent);
    if (!orthographic_) return Matrix4x4::Perspective(fieldOfView_, Aspect(), nearClipPlane_, farPlane);
    // A negative size acts like its absolute value, and 0 becomes a tiny height instead of a view
    // volume without thickness.
    const float halfHeight = std::max(std::fabs(orthographicSize_), kMinimumExtent);
    const float halfWidth = halfHeight * Aspect();
    return Matrix4x4::Orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane_, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4{view.x, view.y, view.z, 1};
    const float w = SafeW(clip.w);
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. It returns view depth, not clip depth, because
    // ViewportToWorldPoint takes that as its z.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

// Builds the clip-space point that the projection gives for a view point at depth z, then undoes the
// projection; this works for both projections and for any depth, also behind the camera.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Matrix4x4 projection = ProjectionMatrix();
    const float depth = viewport.z;
    const float w = SafeW(projection(3, 2) * depth + projection(3, 3));
    const Vector4 clip{(viewport.x * 2 - 1) * w, (viewport.y * 2 - 1) * w, projection(2, 2) * depth + projection(2, 3), w};
    const Vector4 view = projection.Inverse() * clip;
    // Uses the requested depth directly: where SafeW has replaced w, the unprojected z need not
    // match it.
    const Vector3 viewPoint{view.x / view.w, view.y / view.w, depth};
    return CameraToWorldMatrix().MultiplyPoint3x4(viewPoint);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = PixelRect();
    // An empty rectangle divides by 1 to stay finite. With x 400 and width 400, screen x 600 gives
    // 0.5.
    const float width = pixels.width != 0 ? pixels.width : 1.0f;
    const float height = pixels.height != 0 ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / width, (screen.y - pixels.y) / height, screen.z};
}

CameraRay Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
    // A second point one unit deeper gives the direction for both projections: orthographic rays
    // come out parallel, perspective ones spread from the eye.
    const Vector3 beyond = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_ + 1});
    return {onNear, (beyond - onNear).Normalized()};
}

}  // namespace eng
