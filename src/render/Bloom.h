#pragma once

#include <memory>

#include "engine/render/PostEffect.h"

namespace eng {
class Material;
}

namespace thimbra {

// A fixed pass: every rendered image goes through BloomMaterial (or passes unchanged without one). Unlike the
// other camera effects it does not check the platform first.
class Bloom : public eng::PostEffect {
public:
    std::shared_ptr<eng::Material> BloomMaterial;

    void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;
};

}  // namespace thimbra
