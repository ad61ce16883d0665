#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;

// The root of an interface tree. A root canvas in one of the screen-space modes covers the screen: its
// rectangle is the screen's size divided by the scale factor (from the CanvasScaler on the same object, 1
// without one).
//   Overlay mode: its transform sits at the screen's centre in pixel units with the scale factor as its
//   scale, so world units under it are screen pixels with (0, 0) at the lower-left corner.
//   Camera mode: it is drawn by its interface camera (set directly, or found by tag: the first enabled camera
//   on an active object with that tag). It stands `planeDistance` in front of that camera, turned as the
//   camera is, scaled so that it fills the camera's view (the camera's pixel rectangle is its screen); an
//   element then sits on the screen where the camera projects it. Without a camera it lays out as overlay.
// It lays itself out again when the screen size, its scaler or its camera (pose or projection) changes, in
// its frame step and whenever asked (Refresh). A world-space canvas, or a canvas inside another one, keeps
// the rectangle its RectTransform gives it.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // Canvases draw in increasing order; the greater one is on top.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The interface camera of the camera mode: the one set, else the one found by tag; null when neither.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    const std::string& WorldCameraTag() const { return worldCameraTag_; }
    void SetWorldCameraTag(std::string tag);
    // Distance in front of the camera, in world units (default 100); kept above 0.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);
    // The camera that draws the canvas: its world camera in camera mode, null for an overlay (whose world
    // units are screen pixels) and for a camera-mode canvas without a camera.
    Camera* DrawingCamera() const;

    // The scale factor of the last layout (1 until a root screen-space canvas has been laid out).
    float ScaleFactor() const { return scaleFactor_; }
    bool IsRootCanvas() const;
    // Lays out a root screen-space canvas over the screen now; nothing for other canvases.
    void Refresh();

    void OnCreate() override;
    void OnFrame() override;

private:
    // What the layout was made from; a change of any of them lays the canvas out again.
    struct LayoutKey {
        int screenWidth = 0, screenHeight = 0;
        ObjectId camera;
        std::uint64_t cameraPose = 0;
        float fieldOfView = 0, orthographicSize = 0, aspect = 0;
        bool orthographic = false;
        float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    LayoutKey CurrentKey() const;
    void LayOutOverlay();
    void LayOutBefore(const Camera& camera);
    void SetSize(float width, float height);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Ref<Camera> worldCamera_;
    std::string worldCameraTag_;
    mutable Ref<Camera> taggedCamera_;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
    bool created_ = false;
    LayoutKey laidOut_;
};

}  // namespace eng
