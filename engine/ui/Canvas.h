#pragma once

#include "engine/core/Component.h"

namespace eng {

// The root of an interface tree. A root canvas in one of the screen-space modes covers the screen: its
// rectangle is the screen's size divided by the scale factor (from the CanvasScaler on the same object, 1
// without one), and its transform sits at the screen's centre in pixel units with the scale factor as its
// scale, so world units under it are screen pixels with (0, 0) at the lower-left corner. It lays itself out
// again when the screen size or its scaler changes. Both screen-space modes lay out alike; the camera mode
// names the interface camera's canvases for the render layer. A world-space canvas, or a canvas inside
// another one, keeps the rectangle its RectTransform gives it.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // Canvases draw in increasing order; the greater one is on top.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The scale factor of the last layout (1 until a root screen-space canvas has been laid out).
    float ScaleFactor() const { return scaleFactor_; }
    bool IsRootCanvas() const;
    // Lays out a root screen-space canvas over the screen now; nothing for other canvases.
    void Refresh();

    void OnCreate() override;
    void OnFrame() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
    bool created_ = false;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

}  // namespace eng
