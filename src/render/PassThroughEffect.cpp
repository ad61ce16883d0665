/*
 * Animates a full-screen distortion and draws the camera's image through it. Play starts a routine
 * that writes four public values from the curves, and OnRenderImage copies whatever those values
 * hold into the material, so the two meet only in these fields.
 */
#include "src/render/PassThroughEffect.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "src/render/CurveClock.h"

namespace thimbra {

void PassThroughEffect::Play() {
    clock_ = 0;
    // The first callback scales each curve sample by its factor: a scaleCurve sample of 0.5 with
    // scaleCurveFactor 0.2 gives a distortFactor of 0.1. Both masks share maskRateFactor.
    StartRoutine(RunCurveClock(
        clock_, passThoughTime, EffectTime::Game,
        [this](float t) {
            distortFactor = scaleCurve.Evaluate(t) * scaleCurveFactor;
            distortStrength = distortCurve.Evaluate(t) * distortCurveFactor;
            maskTopRate = maskTopRateCurve.Evaluate(t) * maskRateFactor;
            maskBottomRate = maskBottomRateCurve.Evaluate(t) * maskRateFactor;
        },
        [this] { distortFactor = distortStrength = maskTopRate = maskBottomRate = 0; }));
}

void PassThroughEffect::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    // The property ids are looked up on the first render and kept for all instances.
    static const int factorId = eng::Shader::PropertyToId("_DistortFactor");
    static const int centreId = eng::Shader::PropertyToId("_DistortCenter");
    static const int noiseId = eng::Shader::PropertyToId("_NoiseTex");
    static const int strengthId = eng::Shader::PropertyToId("_DistortStrength");
    static const int topId = eng::Shader::PropertyToId("_MaskTopRate");
    static const int bottomId = eng::Shader::PropertyToId("_MaskBottomRate");
    if (!material) {
        eng::Graphics::Blit(source, destination);
        return;
    }
    material->SetFloat(factorId, distortFactor);
    material->SetVector(centreId, {distortCenter.x, distortCenter.y, 0, 0});
    material->SetTexture(noiseId, NoiseTexture);
    material->SetFloat(strengthId, distortStrength);
    material->SetFloat(topId, maskTopRate);
    material->SetFloat(bottomId, maskBottomRate);
    eng::Graphics::Blit(source, destination, *material);
}

}  // namespace thimbra
