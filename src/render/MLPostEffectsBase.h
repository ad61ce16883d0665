#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/GraphicsCapabilities.h"
#include "engine/render/PostEffect.h"

namespace eng {
class Camera;
class Material;
class Shader;
}  // namespace eng

namespace thimbra {

// The base of the colour grading, with finer capability checks than PostEffectsBase: it records what the
// device offers (half-float targets, shader model 5 with compute shaders, the graphics tier) and can ask its
// camera for a depth image. Never used by itself.
class MLPostEffectsBase : public eng::PostEffect {
public:
    bool supportHDRTextures = true;
    bool supportDX11 = false;
    bool isSupported = true;
    eng::GraphicsTier graphicsTier = eng::GraphicsTier::Tier1;

    // Sets isSupported, records the device's abilities and, when full-screen effects run, answers true
    // (with `needDepth`, only when depth targets exist: then the camera renders a depth image too). In every
    // other case switches the effect off, sets isSupported false and answers false.
    bool CheckSupport(bool needDepth = false);
    // The camera on the same object, looked up on the first call.
    eng::Camera* GetCamera();
    // The shader of that name; logs "Shader is null, Please check shader name of <name>" when there is none,
    // or "Shader is not supported, Please check shader name of <name>" when the platform cannot run it.
    static const eng::Shader* LoadShaderLikeML(const std::string& shaderName);
    // A missing shader logs "Missing shader in <effect>", switches the effect off and gives null; a
    // supported one gives `material` when it already uses it, else a new run-time material; an unsupported
    // one switches the effect off, sets isSupported false, logs "The shader <shader> on effect <effect> is
    // not supported on this platform!" and gives null.
    std::shared_ptr<eng::Material> CheckShaderAndCreateMaterial(const eng::Shader* shader,
                                                                std::shared_ptr<eng::Material> material);
    // Switches the effect off and sets isSupported false.
    void NotSupported();

protected:
    // "<object name> (<type name>)", as the messages name an effect.
    std::string EffectName() const;

private:
    eng::Ref<eng::Camera> camera_;
    bool cameraLookedUp_ = false;
};

}  // namespace thimbra
