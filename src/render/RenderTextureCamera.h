#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class RenderTexture;
}  // namespace eng

namespace thimbra {

// A camera that renders into a screen-sized texture (which the scripts show in the interface), with a field
// of view corrected for the screen's ratio: fov is the view at the design ratio (750 / 1334); a relatively
// taller screen widens it, a wider one narrows it. At start it makes its texture for the screen; the scripts
// listen to OnResize to show the new texture after GenRenderTexture.
class RenderTextureCamera : public eng::Component {
public:
    // The design screen's width over its height.
    static constexpr float kDesignAspect = 0.5622189f;

    float fov = 50;
    eng::Event<> OnResize;

    // Releases the texture it has, takes a temporary of the screen's current size with an 8-bit depth
    // buffer as the camera's target, sets the camera's field of view to fov x 0.5622189 / (width / height)
    // and raises OnResize.
    void GenRenderTexture(int width, int height);
    float GetScreenHeight() const;
    const std::shared_ptr<eng::RenderTexture>& RenderTexture() const { return texture_; }

    void OnStart() override;
    void OnDestroy() override;

private:
    eng::Camera* TheCamera();
    void ReleaseTexture();

    eng::Ref<eng::Camera> camera_;
    std::shared_ptr<eng::RenderTexture> texture_;
};

}  // namespace thimbra
