#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"

namespace eng {
class Material;
}

namespace thimbra {

// An iris that opens or closes on a point of the screen, drawn by the material of a full-screen interface
// image on the same object (shader "Thimbra/HollowMask": "_CenterPos" in screen fractions, "_Radius" and
// "_BlendWidth" of the hole). It runs on unscaled time, so it also plays while the game is paused. At
// creation the radius becomes 10, far beyond the screen, so the mask shows nothing. Opening: the radius and
// blend width follow their curves over the total time (backwards for ReversePlay); closing: both shrink
// linearly from their current values to 0. The iris keeps its last radius after a routine ends. Without an
// interface image the routines run their time and write nothing.
class HollowMaskEffect : public eng::Component {
public:
    static constexpr float kHiddenRadius = 10;

    float totalTime = 1;
    float hollowRadiusFactor = 0.1f;
    eng::AnimationCurve hollowRadiusCurve;
    float blendWidthFactor = 0.1f;
    eng::AnimationCurve blendWidthCurve;

    // Opens over `time` seconds centred on the screen point (pixels).
    void Play(eng::Vector2 screenPoint, float time);
    // Closes over `time` seconds on the screen point.
    void PlayHollowClose(eng::Vector2 screenPoint, float time);
    // Runs the opening backwards over `time` seconds, about the last centre.
    void ReversePlay(float time);
    // Opens centred on the middle of the screen over the total time.
    void TestPlay();

    float Clock() const { return clock_; }
    float HollowRadius() const { return radius_; }
    float BlendWidth() const { return blendWidth_; }
    eng::Vector2 Center() const { return centre_; }

    void OnCreate() override;

private:
    eng::Material* MaskMaterial() const;
    void StartOpening(bool backwards);
    void WriteCentre() const;
    void WriteShape() const;
    eng::Routine Close();

    float clock_ = 0;
    float radius_ = 0;
    float blendWidth_ = 0;
    eng::Vector2 centre_{0.5f, 0.5f};
};

}  // namespace thimbra
