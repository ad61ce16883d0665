/*
 * Works out a canvas's scale factor and has the canvas on the same object, if there is one, laid
 * out again after each accepted change.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"

namespace eng {

void CanvasScaler::SetScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    RefreshCanvas();
}

void CanvasScaler::SetScaleFactor(float factor) {
    // Written as a negation so that NaN is turned away too.
    if (!(factor > 0)) return;
    scaleFactor_ = factor;
    RefreshCanvas();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    RefreshCanvas();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Clamp01(match);
    RefreshCanvas();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (!(screenSize.x > 0 && screenSize.y > 0 && referenceResolution_.x > 0 && referenceResolution_.y > 0)) {
        return 1.0f;
    }
    // For a 1600 x 600 screen, an 800 x 600 reference and match 0.5, the logarithms are 1 and 0,
    // their blend is 0.5 and the factor is 2^0.5, about 1.41.
    const float widthLog = std::log2(screenSize.x / referenceResolution_.x);
    const float heightLog = std::log2(screenSize.y / referenceResolution_.y);
    return std::exp2(LerpUnclamped(widthLog, heightLog, match_));
}

void CanvasScaler::RefreshCanvas() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace eng
