#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
}

namespace thimbra {

// Fades in the blur behind an interface panel: when the material of the interface image on the same object
// uses the grab-pass blur ("Thimbra/SimpleGrabPassBlur"), its "_Size" is the target; it starts at 0, and each
// time the object becomes visible it grows to the target over one second of unscaled time (the last frame
// may pass the target by up to that frame's share). With another material it does nothing.
class BlurBGFade : public eng::Component {
public:
    static constexpr const char* kShaderName = "Thimbra/SimpleGrabPassBlur";
    static constexpr float totalTime = 1;

    float TargetSize() const { return targetSize_; }
    float Clock() const { return clock_; }

    void OnCreate() override;
    void OnEnable() override;

private:
    eng::Routine FadeIn();

    std::shared_ptr<eng::Material> material_;
    float targetSize_ = 0;
    float clock_ = 0;
};

}  // namespace thimbra
