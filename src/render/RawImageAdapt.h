#pragma once

#include "engine/core/Component.h"

namespace thimbra {

// A raw image's share of the side bars: at creation, on a screen wider than the design, the image shows the
// centred strip of its texture of width Adapt::CameraRectWidthRate (full height).
class RawImageAdapt : public eng::Component {
public:
    void OnCreate() override;
};

}  // namespace thimbra
