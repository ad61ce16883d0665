#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class Shader;
}  // namespace eng

namespace thimbra {

// Renders the glowing parts of the scene for the bloom: a camera of its own, switched off at start so that
// it draws only on request, takes the main camera's projection once (orthographic flag and size, near and
// far planes, field of view) and, after every frame's updates, draws the scene with renderBloomTexShader as
// replacement shader (matched by the tag "RenderType") into the target set on it.
class BloomRenderer : public eng::Component {
public:
    static constexpr const char* kReplacementTag = "RenderType";

    eng::Ref<eng::Camera> mainCamera;
    // The main camera by object name or path, for templates; looked up at start when mainCamera is not set.
    std::string mainCameraPath;
    const eng::Shader* renderBloomTexShader = nullptr;

    eng::Camera* OwnCamera() const;

    void OnStart() override;
    void OnLateFrame() override;
};

}  // namespace thimbra
