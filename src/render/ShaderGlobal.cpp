/*
 * Copies the engine's unscaled time into the shader globals each frame; the property id is looked
 * up once and kept.
 */
#include "src/render/ShaderGlobal.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace thimbra {

void ShaderGlobal::OnFrame() {
    static const int unscaledTimeId = eng::Shader::PropertyToId(kUnscaledTime);
    eng::Engine& engine = eng::Engine::Get();
    eng::RenderSystem::Of(engine).Globals().SetFloat(unscaledTimeId, engine.GetClock().UnscaledTime());
}

}  // namespace thimbra
