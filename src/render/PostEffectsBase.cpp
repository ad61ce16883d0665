/*
 * Guards camera effects against platforms without full-screen effects and builds their materials.
 * OnStart runs CheckResources, which asks CheckSupport and disables the effect on a negative
 * answer.
 */
#include "src/render/PostEffectsBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace thimbra {

void PostEffectsBase::OnStart() { CheckResources(); }

bool PostEffectsBase::CheckResources() {
    if (CheckSupport()) return true;
    NotSupported();
    return false;
}

// Only answers and logs; switching off is left to the caller.
bool PostEffectsBase::CheckSupport() {
    if (eng::RenderSystem::Of(eng::Engine::Get()).Capabilities().supportsImageEffects) return true;
    eng::Log::Warning("This platform does not support image effects.");
    return false;
}

void PostEffectsBase::NotSupported() { SetEnabled(false); }

std::shared_ptr<eng::Material> PostEffectsBase::CheckShaderAndCreateMaterial(const eng::Shader* shader,
                                                                             std::shared_ptr<eng::Material> material) {
    if (!shader || !shader->IsSupported()) return nullptr;
    // Reusing the material keeps the values already set on it; a new one starts from the shader
    // alone.
    if (material && &material->GetShader() == shader) return material;
    return std::make_shared<eng::Material>(*shader, shader->Name());
}

}  // namespace thimbra
