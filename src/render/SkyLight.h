#pragma once

#include <memory>

#include "src/render/PostEffectsBase.h"

namespace thimbra {

// A fixed pass: every rendered image goes through SkyLightMaterial (or passes unchanged without one).
class SkyLight : public PostEffectsBase {
public:
    std::shared_ptr<eng::Material> SkyLightMaterial;

    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;
};

}  // namespace thimbra
