#pragma once

#include "engine/render/PostEffect.h"

namespace thimbra {

// Black side bars for a camera on a screen wider than the design: at creation the camera's part of the screen
// becomes the centred strip of width Adapt::CameraRectWidthRate (full height), and before each of its renders
// the whole target is cleared to black (colour only), so the bars stay black.
class CameraAdapt : public eng::CameraHook {
public:
    bool Adapted() const { return adapted_; }

    void OnCreate() override;
    void OnPreRender(eng::Camera& camera, eng::RenderTexture& target) override;

private:
    bool adapted_ = false;
};

}  // namespace thimbra
