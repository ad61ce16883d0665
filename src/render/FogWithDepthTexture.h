#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "src/render/PostEffectsBase.h"

namespace eng {
class Camera;
}

namespace thimbra {

// Height-independent fog from the camera's depth image: when enabled it asks its camera for a depth image;
// each render writes the rays through the four corners of the near plane ("_FrustumCornersRay", rows
// bottom-left, bottom-right, top-right, top-left, each scaled so that a ray of depth 1 has length
// |corner| / near) and the fog's values, and draws through the fog material (made from fogShader), or
// passes the image unchanged without one.
class FogWithDepthTexture : public PostEffectsBase {
public:
    const eng::Shader* fogShader = nullptr;
    float fogDensity = 1;
    eng::Color fogColor = eng::Color::White();
    float fogStart = 0;
    float fogEnd = 2;

    // The fog material, made from fogShader on first use (null without a supported shader).
    eng::Material* FogMaterial();
    // The matrix the render writes, for the camera as it is now.
    static eng::Matrix4x4 FrustumCornersRay(const eng::Camera& camera);

    void OnEnable() override;
    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

private:
    std::shared_ptr<eng::Material> material_;
};

}  // namespace thimbra
