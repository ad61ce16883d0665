#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

// How big a canvas's units are on the screen. With a constant pixel size one unit is `scaleFactor` pixels;
// scaling with the screen size fits a design laid out at `referenceResolution` to the screen, following its
// width (match 0), its height (match 1) or a blend of both: the factor is
// 2^lerp(log2(screen width / reference width), log2(screen height / reference height), match), so that a
// blend of halfway changes both sides by the same ratio. Changes re-lay the canvas on the same object.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode);
    float ScaleFactor() const { return scaleFactor_; }
    // Positive; other values are ignored.
    void SetScaleFactor(float factor);
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return match_; }
    // Clamped to [0, 1].
    void SetMatchWidthOrHeight(float match);

    // The factor for a screen of that size in pixels; 1 when a size or the reference is not positive.
    float ComputeScaleFactor(Vector2 screenSize) const;

    void OnCreate() override { RefreshCanvas(); }

private:
    void RefreshCanvas();

    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    float match_ = 0;
};

}  // namespace eng
