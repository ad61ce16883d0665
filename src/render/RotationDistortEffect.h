#pragma once

#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "src/render/PostEffectsBase.h"

namespace eng {
class Texture;
}

namespace thimbra {

// A swirl: StartPassThoughEffect runs two curves over passThoughTime seconds of game time, driving the turn
// (distortFactor) and the noise strength (distortStrength); both are 0 at the end. Each render writes
// "_NoiseTex", "_DistortFactor", "_DistortCenter" and "_DistortStrength" and draws through the material;
// without one the image passes unchanged.
class RotationDistortEffect : public PostEffectsBase {
public:
    float distortFactor = 1;
    eng::Vector2 distortCenter{0.5f, 0.5f};
    std::shared_ptr<eng::Texture> NoiseTexture;
    float distortStrength = 1;
    std::shared_ptr<eng::Material> material;
    float passThoughTime = 3;
    float rotationCurveFactor = 10;
    eng::AnimationCurve rotationCurve;
    float distortCurveFactor = 0.1f;
    eng::AnimationCurve distortCurve;

    // Clock to 0 and a new run of the curves.
    void StartPassThoughEffect();
    float Clock() const { return clock_; }

    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

private:
    float clock_ = 0;
};

}  // namespace thimbra
