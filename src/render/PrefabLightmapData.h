#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector4.h"

namespace eng {
class Renderer;
class Texture;
}  // namespace eng

namespace thimbra {

// Brings the baked lightmaps of a loaded object template into the running scene: at creation its lightmaps
// are appended after those the scene already has, and each recorded renderer is pointed at its lightmap (its
// index shifted by the number the scene had) with its recorded scale and offset. Nothing removes them when the
// template's object goes. The records are filled when the template's lighting is baked.
class PrefabLightmapData : public eng::Component {
public:
    struct RendererInfo {
        eng::Ref<eng::Renderer> renderer;
        int lightmapIndex = 0;
        eng::Vector4 lightmapOffsetScale;
        // In templates: the renderer's object below this one, by path ("" for this object).
        std::string rendererPath;
    };

    std::vector<RendererInfo> m_RendererInfo;
    std::vector<std::shared_ptr<eng::Texture>> m_LightmapsColor;
    // Matched to m_LightmapsColor by index; a colour lightmap without one has no direction texture.
    std::vector<std::shared_ptr<eng::Texture>> m_LightmapsDir;

    void OnCreate() override;

private:
    void ResolvePaths();
};

// A template's renderer record: {"renderer": "body/claw", "lightmapIndex": 0, "lightmapOffsetScale": [sx, sy, ox, oy]}.
[[nodiscard]] bool FromJson(const nlohmann::json& value, PrefabLightmapData::RendererInfo& out, std::string& error);

}  // namespace thimbra
