#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "src/render/Adapt.h"
#include "src/render/RenderEffectComponents.h"
#include "tests/support/World.h"

namespace thimbra::test {

// A world with the screen effects registered, a screen of the given size and fresh screen figures.
class RenderTestWorld : public World {
protected:
    explicit RenderTestWorld(int screenWidth = 64, int screenHeight = 32) {
        RegisterRenderEffects();
        GetEngine().GetScreen().SetResolution(screenWidth, screenHeight, true);
        Adapt::Reset();
    }
    ~RenderTestWorld() override { Adapt::Reset(); }

    eng::RenderSystem& Render() { return eng::RenderSystem::Of(GetEngine()); }

    // A camera drawing only its background colour into a target of its own.
    eng::Camera& MakeCamera(int width, int height, eng::Color background = eng::Color::Black()) {
        eng::Camera& camera = Spawn("camera").AddComponent<eng::Camera>();
        camera.SetBackgroundColor(background);
        camera.SetTargetTexture(std::make_shared<eng::RenderTexture>(width, height));
        return camera;
    }
};

inline std::vector<int> TexelAt(const eng::RenderTexture& texture, int x, int y) {
    const std::uint8_t* texel = texture.Row(y) + x * eng::RenderTexture::kBytesPerTexel;
    return {texel[0], texel[1], texel[2], texel[3]};
}

inline void PutTexel(eng::RenderTexture& texture, int x, int y, std::vector<int> rgba) {
    std::uint8_t* texel = texture.Row(y) + x * eng::RenderTexture::kBytesPerTexel;
    for (int k = 0; k < 4; ++k) texel[k] = std::uint8_t(rgba[std::size_t(k)]);
}

}  // namespace thimbra::test
