/*
 * Plays a timed swirl over the camera image. The routine started by StartPassThoughEffect writes
 * two public fields, and OnRenderImage copies their current values into the material at each
 * render.
 */
#include "src/render/RotationDistortEffect.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "src/render/CurveClock.h"

namespace thimbra {

void RotationDistortEffect::StartPassThoughEffect() {
    clock_ = 0;
    StartRoutine(RunCurveClock(
        clock_, passThoughTime, EffectTime::Game,
        [this](float t) {
            // The curve gives the shape and the factor its scale: with the default factors, curve
            // values of 0.5 give a turn of 5 and a strength of 0.05.
            distortFactor = rotationCurve.Evaluate(t) * rotationCurveFactor;
            distortStrength = distortCurve.Evaluate(t) * distortCurveFactor;
        },
        [this] { distortFactor = distortStrength = 0; }));
}

void RotationDistortEffect::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    static const int noiseId = eng::Shader::PropertyToId("_NoiseTex");
    static const int factorId = eng::Shader::PropertyToId("_DistortFactor");
    static const int centreId = eng::Shader::PropertyToId("_DistortCenter");
    static const int strengthId = eng::Shader::PropertyToId("_DistortStrength");
    if (!material) {
        eng::Graphics::Blit(source, destination);
        return;
    }
    // Written at every render, so changes to the fields or a swapped material show in the next
    // image.
    material->SetTexture(noiseId, NoiseTexture);
    material->SetFloat(factorId, distortFactor);
    material->SetVector(centreId, {distortCenter.x, distortCenter.y, 0, 0});
    material->SetFloat(strengthId, distortStrength);
    eng::Graphics::Blit(source, destination, *material);
}

}  // namespace thimbra
