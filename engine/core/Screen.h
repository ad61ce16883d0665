#pragma once

#include "engine/math/Rect.h"

namespace eng {

// The device screen in pixels. Headless, so it is what the host (or a test) says it is.
class Screen {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool FullScreen() const { return fullScreen_; }
    float Dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }
    // The part of the screen not covered by notches and rounded corners; the whole screen unless set.
    Rect SafeArea() const { return hasSafeArea_ ? safeArea_ : Rect{0, 0, float(width_), float(height_)}; }
    void SetSafeArea(const Rect& area) {
        safeArea_ = area;
        hasSafeArea_ = true;
    }
    // Non-positive sizes are refused.
    bool SetResolution(int width, int height, bool fullScreen) {
        if (width <= 0 || height <= 0) return false;
        width_ = width;
        height_ = height;
        fullScreen_ = fullScreen;
        return true;
    }

private:
    int width_ = 1920;
    int height_ = 1080;
    bool fullScreen_ = true;
    float dpi_ = 326;
    Rect safeArea_;
    bool hasSafeArea_ = false;
};

}  // namespace eng
