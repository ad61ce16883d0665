/*
 * Gives the camera on the same object a pooled texture to draw into and corrects its field of
 * view. The texture is held from OnStart until OnDestroy, and each GenRenderTexture returns the
 * old one before taking another.
 */
#include "src/render/RenderTextureCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace thimbra {

void RenderTextureCamera::OnStart() {
    const eng::Screen& screen = eng::Engine::Get().GetScreen();
    GenRenderTexture(screen.Width(), screen.Height());
}

void RenderTextureCamera::OnDestroy() { ReleaseTexture(); }

eng::Camera* RenderTextureCamera::TheCamera() {
    // Looked up on first use and again whenever the reference is empty; the result may be null,
    // which callers check.
    if (!camera_) camera_ = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
    return camera_.Get();
}

void RenderTextureCamera::ReleaseTexture() {
    if (!texture_) return;
    // A camera left drawing into a released temporary would draw into whatever the pool hands it to next.
    if (eng::Camera* camera = TheCamera(); camera && camera->TargetTexture() == texture_) camera->SetTargetTexture(nullptr);
    eng::RenderTexture::ReleaseTemporary(texture_);
    texture_.reset();
}

void RenderTextureCamera::GenRenderTexture(int width, int height) {
    ReleaseTexture();
    const eng::Screen& screen = eng::Engine::Get().GetScreen();
    texture_ = eng::RenderTexture::GetTemporary(screen.Width(), screen.Height(), 8);
    if (eng::Camera* camera = TheCamera()) {
        camera->SetTargetTexture(texture_);
        // The arguments affect only this ratio, not the texture's size. With fov 50, 1080 x 2340
        // gives a ratio of about 0.4615 and a view of about 60.9. The casts prevent integer
        // division, which would give 0 here.
        if (width > 0 && height > 0) camera->SetFieldOfView(fov * kDesignAspect / (float(width) / float(height)));
    }
    // Raised last, so listeners that read RenderTexture() get the new texture.
    OnResize.Invoke();
}

float RenderTextureCamera::GetScreenHeight() const { return float(eng::Engine::Get().GetScreen().Height()); }

}  // namespace thimbra
