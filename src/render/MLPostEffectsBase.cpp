/*
 * Decides whether an effect can run on the current device and supplies its camera, shader and
 * material. CheckSupport and CheckShaderAndCreateMaterial both end in NotSupported when the
 * platform falls short, so isSupported and the enabled state change together there. A missing
 * shader is the exception: it disables the effect but leaves isSupported as it was.
 */
#include "src/render/MLPostEffectsBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace thimbra {

bool MLPostEffectsBase::CheckSupport(bool needDepth) {
    // Starts from true so that a repeated check isn't bound by an earlier failure. Nothing here
    // enables the effect again, though.
    isSupported = true;
    const eng::GraphicsCapabilities& device = eng::RenderSystem::Of(eng::Engine::Get()).Capabilities();
    supportHDRTextures = device.SupportsRenderTextureFormat(eng::RenderTextureFormat::ARGBHalf);
    supportDX11 = device.graphicsShaderLevel >= 50 && device.supportsComputeShaders;
    graphicsTier = device.graphicsTier;
    if (device.supportsImageEffects) {
        if (!needDepth) return true;
        if (device.SupportsRenderTextureFormat(eng::RenderTextureFormat::Depth)) {
            if (eng::Camera* camera = GetCamera()) camera->SetDepthTextureEnabled(true);
            return true;
        }
    }
    NotSupported();
    return false;
}

eng::Camera* MLPostEffectsBase::GetCamera() {
    // The flag, not the pointer, marks the lookup as done. An object without a camera is therefore
    // searched once, and a camera added later isn't noticed.
    if (!cameraLookedUp_) {
        camera_ = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
        cameraLookedUp_ = true;
    }
    return camera_.Get();
}

const eng::Shader* MLPostEffectsBase::LoadShaderLikeML(const std::string& shaderName) {
    const eng::Shader* shader = eng::Shader::Find(shaderName);
    if (!shader) {
        eng::Log::Error("Shader is null, Please check shader name of " + shaderName);
    } else if (!shader->IsSupported()) {
        eng::Log::Error("Shader is not supported, Please check shader name of " + shaderName);
    }
    // An unsupported shader is logged but still returned; CheckShaderAndCreateMaterial is the step
    // that turns it away.
    return shader;
}

std::shared_ptr<eng::Material> MLPostEffectsBase::CheckShaderAndCreateMaterial(const eng::Shader* shader,
                                                                               std::shared_ptr<eng::Material> material) {
    if (!shader) {
        eng::Log::Error("Missing shader in " + EffectName());
        SetEnabled(false);
        return nullptr;
    }
    if (shader->IsSupported()) {
        // Shaders are compared by address, so a material survives repeated calls until a different
        // shader is passed.
        if (material && &material->GetShader() == shader) return material;
        return std::make_shared<eng::Material>(*shader, shader->Name());
    }
    NotSupported();
    eng::Log::Error("The shader " + shader->Name() + " on effect " + EffectName() + " is not supported on this platform!");
    return nullptr;
}

void MLPostEffectsBase::NotSupported() {
    SetEnabled(false);
    isSupported = false;
}

std::string MLPostEffectsBase::EffectName() const { return Owner().Name() + " (" + TypeName() + ")"; }

}  // namespace thimbra
