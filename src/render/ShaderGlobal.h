#pragma once

#include "engine/core/Component.h"

namespace thimbra {

// The global shader clock: every frame the shader global "_UnscaledTime" becomes the unscaled game time in
// seconds (time that ignores the time scale), for shaders that animate while the game is paused.
class ShaderGlobal : public eng::Component {
public:
    static constexpr const char* kUnscaledTime = "_UnscaledTime";

    void OnFrame() override;
};

}  // namespace thimbra
