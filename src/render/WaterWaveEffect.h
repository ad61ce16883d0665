#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "src/render/PostEffectsBase.h"

namespace eng {
class Camera;
}

namespace thimbra {

// A ring of ripples spreading from a point of the screen: an ordinary one (a monster's hit, Play) or a boss's
// roar (PlayRoar), each with its own set of shape values. Every render writes the active set, the start point
// and the distance the wave front has travelled ("_curWaveDis" = game time since the start x waveSpeed; the
// ordinary speed also moves roar waves) and draws through the material; without one the image passes
// unchanged. At creation the active set is the roar set.
class WaterWaveEffect : public PostEffectsBase {
public:
    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float waveWidth = 0.3f;
    float waveSpeed = 0.3f;
    float roarDistanceFactor = 60;
    float roarTimeFactor = -30;
    float roarTotalFactor = 1;
    float roarWaveWidth = 0.3f;
    float roarWaveSpeed = 0.3f;
    std::shared_ptr<eng::Material> material;

    // A wave from the screen point (x, y) in pixels, with the ordinary set / the roar set, starting now.
    void Play(float x, float y);
    void PlayRoar(float x, float y);
    // The battle root's hand-offs: the world position projected to a screen point by the camera (its x and y
    // kept), then Play / PlayRoar there.
    void PlayAtWorldPoint(const eng::Camera& camera, eng::Vector3 position);
    void PlayRoarAtWorldPoint(const eng::Camera& camera, eng::Vector3 position);

    // Where the wave starts, in screen fractions (x, y, 0, 0).
    eng::Vector4 StartPosition() const { return startPos_; }
    float WaveStartTime() const { return waveStartTime_; }

    void OnCreate() override;
    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

private:
    struct WaveShape {
        float distanceFactor, timeFactor, totalFactor, waveWidth;
    };
    void Start(float x, float y, const WaveShape& shape);
    WaveShape RoarShape() const { return {roarDistanceFactor, roarTimeFactor, roarTotalFactor, roarWaveWidth}; }

    eng::Vector4 startPos_{0.5f, 0.5f, 0, 0};
    float waveStartTime_ = 0;
    WaveShape active_{60, -30, 1, 0.3f};
};

}  // namespace thimbra
