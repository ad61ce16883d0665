#pragma once

#include <memory>

#include "engine/render/PostEffect.h"

namespace eng {
class Material;
class Shader;
}  // namespace eng

namespace thimbra {

// The base of the camera effects that switch themselves off where the platform has no full-screen effects
// (the pass-through, swirl, ripple, sky light and depth fog). Derived effects that start calling OnStart of
// their own call this one first.
class PostEffectsBase : public eng::PostEffect {
public:
    // At start: CheckResources.
    void OnStart() override;

    // Switches the effect off when CheckSupport fails; answers whether it is still on.
    bool CheckResources();
    // Whether the platform runs full-screen effects; otherwise logs the warning "This platform does not
    // support image effects." and answers false.
    bool CheckSupport();
    // Switches the effect off.
    void NotSupported();
    // Null for a missing or unsupported shader; `material` itself when it exists and already uses the
    // shader; otherwise a new material on the shader (made at run time, saved nowhere).
    static std::shared_ptr<eng::Material> CheckShaderAndCreateMaterial(const eng::Shader* shader,
                                                                       std::shared_ptr<eng::Material> material);
};

}  // namespace thimbra
