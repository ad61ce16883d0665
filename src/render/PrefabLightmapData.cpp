/*
 * Merges a template's baked lightmaps into the scene's list and redirects its renderers to them.
 * FromJson reads the records with renderers given as paths, and OnCreate turns the paths into
 * references before it assigns indices.
 */
#include "src/render/PrefabLightmapData.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonConvert.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace thimbra {

bool FromJson(const nlohmann::json& value, PrefabLightmapData::RendererInfo& out, std::string& error) {
    if (!value.is_object()) {
        error = "expected a renderer record {\"renderer\", \"lightmapIndex\", \"lightmapOffsetScale\"}";
        return false;
    }
    // Each key is optional, and an absent one leaves the field's default. Fields read before a
    // failure stay written in out.
    if (value.contains("renderer") && !eng::FromJson(value["renderer"], out.rendererPath, error)) return false;
    if (value.contains("lightmapIndex") && !eng::FromJson(value["lightmapIndex"], out.lightmapIndex, error)) return false;
    if (value.contains("lightmapOffsetScale") && !eng::FromJson(value["lightmapOffsetScale"], out.lightmapOffsetScale, error)) {
        return false;
    }
    return true;
}

void PrefabLightmapData::ResolvePaths() {
    for (RendererInfo& info : m_RendererInfo) {
        // A reference that is already set wins over the path. A path that leads nowhere leaves it
        // null, and OnCreate skips that record.
        if (info.renderer) continue;
        const eng::Transform* holder = info.rendererPath.empty() ? &GetTransform() : GetTransform().Find(info.rendererPath);
        if (holder) info.renderer = eng::Ref<eng::Renderer>(holder->Owner().GetComponent<eng::Renderer>());
    }
}

void PrefabLightmapData::OnCreate() {
    if (m_RendererInfo.empty()) return;
    ResolvePaths();
    eng::RenderSystem& render = eng::RenderSystem::Of(eng::Engine::Get());
    std::vector<eng::LightmapData> lightmaps = render.Lightmaps();
    // Taken before anything is appended, since it is the offset for the recorded indices: with 3
    // scene lightmaps, a recorded index 1 becomes 4.
    const int sceneCount = int(lightmaps.size());
    for (std::size_t i = 0; i < m_LightmapsColor.size(); ++i) {
        lightmaps.push_back({m_LightmapsColor[i], i < m_LightmapsDir.size() ? m_LightmapsDir[i] : nullptr});
    }
    for (const RendererInfo& info : m_RendererInfo) {
        eng::Renderer* renderer = info.renderer.Get();
        if (!renderer) continue;
        renderer->SetLightmapIndex(info.lightmapIndex + sceneCount);
        renderer->SetLightmapScaleOffset(info.lightmapOffsetScale);
    }
    // The list was edited as a local copy, so the scene receives the additions only here.
    render.SetLightmaps(std::move(lightmaps));
}

}  // namespace thimbra
