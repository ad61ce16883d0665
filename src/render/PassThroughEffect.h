#pragma once

#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "src/render/PostEffectsBase.h"

namespace eng {
class Texture;
}

namespace thimbra {

// The distortion that sweeps over the screen when the player passes into a new room. Play runs the curves
// over passThoughTime seconds of game time (so a time scale of 0 holds it), driving the distortion factor,
// its strength and the top and bottom masks; at the end all four are 0 and the effect is neutral. Each
// render writes the values into the material ("_DistortFactor", "_DistortCenter", "_NoiseTex",
// "_DistortStrength", "_MaskTopRate", "_MaskBottomRate") and draws through it; without a material the image
// passes unchanged.
class PassThroughEffect : public PostEffectsBase {
public:
    float distortFactor = 1;
    eng::Vector2 distortCenter{0.5f, 0.5f};
    std::shared_ptr<eng::Texture> NoiseTexture;
    float distortStrength = 0;
    float maskTopRate = 0;
    float maskBottomRate = 0;
    float passThoughTime = 4;
    float scaleCurveFactor = 0.2f;
    eng::AnimationCurve scaleCurve;
    float distortCurveFactor = 0;
    eng::AnimationCurve distortCurve;
    float maskRateFactor = 1;
    eng::AnimationCurve maskTopRateCurve;
    eng::AnimationCurve maskBottomRateCurve;
    std::shared_ptr<eng::Material> material;

    // Clock to 0 and a new run of the curves.
    void Play();
    float Clock() const { return clock_; }

    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

private:
    float clock_ = 0;
};

}  // namespace thimbra
