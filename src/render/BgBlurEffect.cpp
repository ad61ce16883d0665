/*
 * Blurs a camera's image through a single component that static calls create and remove.
 * ApplyEffect creates or reuses it and hands it a material through Init; OnRenderImage then passes
 * each image through temporary textures until StopBgBlurEffect destroys the component. The static
 * reference is cleared both there and in OnDestroy, so a component destroyed in another way is
 * forgotten too.
 */
#include "src/render/BgBlurEffect.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchApplyEffect{"BgBlurEffect", "ApplyEffect"};
eng::bind::PatchSlot kPatchStopBgBlurEffect{"BgBlurEffect", "StopBgBlurEffect"};
eng::bind::PatchSlot kPatchInit{"BgBlurEffect", "Init"};

}  // namespace

void BgBlurEffect::ApplyEffect(const std::shared_ptr<eng::Material>& mat, eng::Camera* camera) {
    if (kPatchApplyEffect.Run(mat, camera)) return;
    if (!mat) return;
    // Only the call that creates the instance picks its object; later calls swap the material and
    // camera on the same component.
    if (!instance_) {
        if (!camera) return;
        instance_ = eng::Ref<BgBlurEffect>(&camera->Owner().AddComponent<BgBlurEffect>());
    }
    // The copy keeps the "_BlurSize" writes of OnRenderImage out of the caller's material.
    instance_->Init(std::make_shared<eng::Material>(*mat), camera);
}

void BgBlurEffect::StopBgBlurEffect() {
    if (kPatchStopBgBlurEffect.Run()) return;
    BgBlurEffect* instance = instance_.Get();
    if (!instance) return;
    instance->m_mainCamera = {};
    instance->m_material.reset();
    eng::Destroy(*instance);
    instance_ = {};
}

void BgBlurEffect::Init(const std::shared_ptr<eng::Material>& mat, eng::Camera* camera) {
    if (kPatchInit.Run(this, mat, camera)) return;
    m_material = mat;
    m_mainCamera = eng::Ref<eng::Camera>(camera);
}

void BgBlurEffect::OnDestroy() {
    // A component that is no longer the current instance must not clear the reference to its
    // successor.
    if (instance_.Get() == this) instance_ = {};
}

void BgBlurEffect::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    static const int blurSizeId = eng::Shader::PropertyToId("_BlurSize");
    if (!m_material) {
        eng::Graphics::Blit(source, destination);
        return;
    }
    // A factor below 1 or an image smaller than it would leave no texel to blur.
    const int factor = std::max(downSample, 1);
    // With factor 2, a 1125 x 751 source gives 562 x 375; a side of 1 stays 1 instead of becoming
    // 0.
    const int width = std::max(source.Width() / factor, 1);
    const int height = std::max(source.Height() / factor, 1);
    std::shared_ptr<eng::RenderTexture> image = eng::RenderTexture::GetTemporary(width, height);
    image->SetFilterMode(eng::TextureFilterMode::Bilinear);
    eng::Graphics::Blit(source, *image);
    for (int i = 0; i < iterations; ++i) {
        // With a spread of 3, successive iterations use the sizes 1, 4 and 7.
        m_material->SetFloat(blurSizeId, blurSpread * float(i) + 1);
        for (int pass = 0; pass < 2; ++pass) {
            std::shared_ptr<eng::RenderTexture> next = eng::RenderTexture::GetTemporary(width, height);
            eng::Graphics::Blit(*image, *next, *m_material, pass);
            // The texture just read is released before another is requested, so the loop holds at
            // most two temporaries.
            eng::RenderTexture::ReleaseTemporary(image);
            image = std::move(next);
        }
    }
    eng::Graphics::Blit(*image, destination);
    eng::RenderTexture::ReleaseTemporary(image);
}

}  // namespace thimbra
