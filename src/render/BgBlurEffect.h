#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/PostEffect.h"

namespace eng {
class Camera;
class Material;
}  // namespace eng

namespace thimbra {

// The blurred background behind interface panels: a camera effect that exists only between ApplyEffect and
// StopBgBlurEffect, one at most (kept in a static). Its render scales the image down by downSample
// (bilinear), blurs it `iterations` times (each one vertical pass 0 and horizontal pass 1 of the material,
// with "_BlurSize" = blurSpread x i + 1) and scales the result up into the destination. Patchable.
class BgBlurEffect : public eng::PostEffect {
public:
    std::shared_ptr<eng::Material> m_material;
    eng::Ref<eng::Camera> m_mainCamera;
    int iterations = 1;
    float blurSpread = 3;
    int downSample = 2;

    // Nothing without a material; else, when no instance exists, adds one to the camera's object (nothing
    // without a camera); the instance gets a fresh copy of the material and the camera.
    static void ApplyEffect(const std::shared_ptr<eng::Material>& mat, eng::Camera* camera);
    // Forgets the instance's camera, drops its material copy, removes the component and forgets the instance.
    static void StopBgBlurEffect();
    // The instance, or null.
    static BgBlurEffect* Instance() { return instance_.Get(); }

    void Init(const std::shared_ptr<eng::Material>& mat, eng::Camera* camera);

    void OnDestroy() override;
    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

private:
    static inline eng::Ref<BgBlurEffect> instance_;
};

}  // namespace thimbra
