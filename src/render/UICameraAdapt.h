#pragma once

#include "engine/core/Component.h"

namespace thimbra {

// The interface camera's side bars: at creation, on a screen wider than the design, the camera's part of the
// screen becomes the same centred strip as CameraAdapt's, without the clearing.
class UICameraAdapt : public eng::Component {
public:
    void OnCreate() override;
};

}  // namespace thimbra
