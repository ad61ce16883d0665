/*
 * Animates the hole of a mask by writing its centre, radius and blend width to the material of the
 * image on the same object. The openings share one clock routine driven by curves, while closing
 * has its own routine that starts from whatever shape the last one left. The start methods reset
 * the clock before starting a routine, as the loops run only while it is below the total time.
 */
#include "src/render/HollowMaskEffect.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "src/render/CurveClock.h"

namespace thimbra {
namespace {

int RadiusId() {
    static const int id = eng::Shader::PropertyToId("_Radius");
    return id;
}

// Turns pixels into screen fractions: x = 480 on a screen 1920 wide gives 0.25.
eng::Vector2 ScreenFraction(eng::Vector2 screenPoint) {
    const eng::Screen& screen = eng::Engine::Get().GetScreen();
    return {screenPoint.x / float(screen.Width()), screenPoint.y / float(screen.Height())};
}

}  // namespace

void HollowMaskEffect::OnCreate() {
    if (eng::Material* material = MaskMaterial()) material->SetFloat(RadiusId(), kHiddenRadius);
}

// Looked up on each use, so a material exchanged on the image is picked up; null without an image
// or a material, which callers must check.
eng::Material* HollowMaskEffect::MaskMaterial() const {
    const eng::Image* image = GetComponent<eng::Image>();
    return image ? image->GetMaterial().get() : nullptr;
}

void HollowMaskEffect::Play(eng::Vector2 screenPoint, float time) {
    totalTime = time;
    clock_ = 0;
    centre_ = ScreenFraction(screenPoint);
    StartOpening(false);
}

void HollowMaskEffect::PlayHollowClose(eng::Vector2 screenPoint, float time) {
    totalTime = time;
    clock_ = 0;
    centre_ = ScreenFraction(screenPoint);
    StartRoutine(Close());
}

// Leaves the centre alone, so the iris runs back about the point used last.
void HollowMaskEffect::ReversePlay(float time) {
    totalTime = time;
    clock_ = 0;
    StartOpening(true);
}

void HollowMaskEffect::TestPlay() {
    clock_ = 0;
    centre_ = {0.5f, 0.5f};
    StartOpening(false);
}

void HollowMaskEffect::StartOpening(bool backwards) {
    WriteCentre();
    // The clock and total time are passed by reference, so changing totalTime during a run changes
    // its length.
    StartRoutine(RunCurveClock(
        clock_, totalTime, EffectTime::Unscaled,
        [this, backwards](float t) {
            // The clock advances before the curves are read, so the last step can overshoot: 1.03
            // becomes -0.03 here, and the curves must cope with values slightly outside 0 to 1.
            if (backwards) t = 1 - t;
            radius_ = hollowRadiusCurve.Evaluate(t) * hollowRadiusFactor;
            blendWidth_ = blendWidthCurve.Evaluate(t) * blendWidthFactor;
            WriteShape();
        },
        [] {}));
}

eng::Routine HollowMaskEffect::Close() {
    WriteCentre();
    // The speeds are fixed once from the starting shape. Computing them again from the shrinking
    // values would slow the closing down instead of keeping it linear.
    const float radiusStep = radius_ / totalTime;
    const float widthStep = blendWidth_ / totalTime;
    while (clock_ < totalTime) {
        const float dt = FrameTime(EffectTime::Unscaled);
        clock_ += dt;
        // The last frame usually passes the total time, and the limit keeps the radius from going
        // below 0.
        radius_ = std::max(0.0f, radius_ - radiusStep * dt);
        blendWidth_ = std::max(0.0f, blendWidth_ - widthStep * dt);
        WriteShape();
        co_await eng::NextFrame{};
    }
}

void HollowMaskEffect::WriteCentre() const {
    static const int centreId = eng::Shader::PropertyToId("_CenterPos");
    if (eng::Material* material = MaskMaterial()) material->SetVector(centreId, {centre_.x, centre_.y, 0, 0});
}

void HollowMaskEffect::WriteShape() const {
    static const int widthId = eng::Shader::PropertyToId("_BlendWidth");
    eng::Material* material = MaskMaterial();
    if (!material) return;
    material->SetFloat(RadiusId(), radius_);
    material->SetFloat(widthId, blendWidth_);
}

}  // namespace thimbra
