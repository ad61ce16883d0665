#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace eng {

class RenderTexture;
class Shader;

// A ray from a camera into the world; the direction has length 1.
struct CameraRay {
    Vector3 origin;
    Vector3 direction;

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

// A view into the world from its object's position and rotation (scale is ignored), looking along the
// object's forward axis, with a perspective or an orthographic projection.
//
// Coordinates: viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right of the camera's
// part of the screen; screen points are pixels with (0, 0) at the bottom-left of the screen; in both, z is
// the distance in front of the camera along its forward axis. A point behind the camera projects mirrored,
// with a negative z.
//
// Each frame the render system draws every enabled camera (in depth order) into its target texture, or into
// its part of the screen (see RenderSystem); Render draws one on request.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    // What the camera's part of its target holds before the scene is drawn.
    enum class ClearFlags { SolidColor, Depth, Nothing };

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();

    // Vertical field of view, degrees; kept within (0, 179]. The three setters ignore a NaN (a script's 0/0), which
    // would break the projection's contract.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Kept above 0; the far plane is kept beyond the near plane when projecting.
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance);
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the height of the orthographic view, in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    // Width / height: the camera's pixel rectangle's unless set; ResetAspect goes back to that.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspect_ = 0; }
    // The camera's part of the screen, in viewport units of the whole screen (0..1); all of it by default.
    const Rect& ViewportRect() const { return viewportRect_; }
    void SetViewportRect(const Rect& rect) { viewportRect_ = rect; }
    // The same part in pixels of the target texture, or of the screen when there is none.
    Rect PixelRect() const;

    // Null: the camera draws to the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    ClearFlags GetClearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }

    // Draws the camera now into its target (nothing without one, unless the screen is drawn), whether or
    // not it is enabled, with its hooks and effects.
    void Render();
    // The same, drawing only the renderers whose material's shader has the tag `tag` with the value that
    // `replacement` gives it (every renderer for an empty tag), in the replacement shader's colour.
    void RenderWithShader(const Shader& replacement, const std::string& tag);

    // Brings the render system into the engine, so that cameras draw from the next render step on.
    void OnCreate() override;

    // Bit n set: objects on layer n are drawn. All layers by default.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    // Cameras draw in ascending depth order.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Whether the camera also renders a depth image for full-screen passes that need one.
    bool DepthTextureEnabled() const { return depthTexture_; }
    void SetDepthTextureEnabled(bool enabled) { depthTexture_ = enabled; }

    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the point (z is ignored).
    CameraRay ViewportPointToRay(Vector3 viewport) const;
    CameraRay ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

private:
    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float aspect_ = 0;  // 0: from the pixel rectangle
    Rect viewportRect_{0, 0, 1, 1};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0;
    bool depthTexture_ = false;
    std::shared_ptr<RenderTexture> targetTexture_;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
};

}  // namespace eng
