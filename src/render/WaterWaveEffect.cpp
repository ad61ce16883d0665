/*
 * Draws a ripple spreading from a screen point. The Play methods all end in Start, which records
 * the origin, the start time and a copy of the shape values; OnRenderImage then derives the wave's
 * progress from the clock, with no per-frame update.
 */
#include "src/render/WaterWaveEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace thimbra {

// Until the first Play, the start time is 0, so the wave distance is counted from the clock's
// zero.
void WaterWaveEffect::OnCreate() { active_ = RoarShape(); }

void WaterWaveEffect::Play(float x, float y) { Start(x, y, {distanceFactor, timeFactor, totalFactor, waveWidth}); }

void WaterWaveEffect::PlayRoar(float x, float y) { Start(x, y, RoarShape()); }

void WaterWaveEffect::PlayAtWorldPoint(const eng::Camera& camera, eng::Vector3 position) {
    // WorldToScreenPoint supplies the pixel coordinates that Play expects; the depth in z is
    // dropped.
    const eng::Vector3 screenPoint = camera.WorldToScreenPoint(position);
    Play(screenPoint.x, screenPoint.y);
}

void WaterWaveEffect::PlayRoarAtWorldPoint(const eng::Camera& camera, eng::Vector3 position) {
    const eng::Vector3 screenPoint = camera.WorldToScreenPoint(position);
    PlayRoar(screenPoint.x, screenPoint.y);
}

void WaterWaveEffect::Start(float x, float y, const WaveShape& shape) {
    eng::Engine& engine = eng::Engine::Get();
    const eng::Screen& screen = engine.GetScreen();
    // Pixels become fractions of the screen: on 1080 x 1920, the point (540, 480) is stored as
    // (0.5, 0.25).
    startPos_ = {x / float(screen.Width()), y / float(screen.Height()), 0, 0};
    waveStartTime_ = engine.GetClock().Time();
    // Replaces the running wave, since there is a single active set: a second call restarts the
    // ripple at its own point.
    active_ = shape;
}

void WaterWaveEffect::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    static const int distanceId = eng::Shader::PropertyToId("_distanceFactor");
    static const int timeId = eng::Shader::PropertyToId("_timeFactor");
    static const int totalId = eng::Shader::PropertyToId("_totalFactor");
    static const int widthId = eng::Shader::PropertyToId("_waveWidth");
    static const int reachedId = eng::Shader::PropertyToId("_curWaveDis");
    static const int startId = eng::Shader::PropertyToId("_startPos");
    // The material comes with the template; an effect without one shows the image as it is.
    if (!material) {
        eng::Graphics::Blit(source, destination);
        return;
    }
    material->SetFloat(distanceId, active_.distanceFactor);
    material->SetFloat(timeId, active_.timeFactor);
    material->SetFloat(totalId, active_.totalFactor);
    material->SetFloat(widthId, active_.waveWidth);
    // Two seconds after the start, at the default speed of 0.3, the front is at 0.6. The same
    // scaled clock is used in Start, so the two times are comparable.
    material->SetFloat(reachedId, (eng::Engine::Get().GetClock().Time() - waveStartTime_) * waveSpeed);
    material->SetVector(startId, startPos_);
    eng::Graphics::Blit(source, destination, *material);
}

}  // namespace thimbra
