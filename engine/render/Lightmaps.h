#pragma once

#include <memory>

namespace eng {

class Texture;

// One baked lightmap of the scene: the light's colour and, for directional lightmaps, its main direction.
// Renderers name it by index (Renderer::LightmapIndex) and place themselves in it by a scale and offset.
struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
    std::shared_ptr<Texture> lightmapDir;
};

}  // namespace eng
