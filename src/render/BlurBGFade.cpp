/*
 * Animates the blur size on an interface image's material. OnCreate accepts the material only if
 * its shader matches, and an empty material_ keeps OnEnable from starting the fade.
 */
#include "src/render/BlurBGFade.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "src/render/CurveClock.h"

namespace thimbra {
namespace {

int SizeId() {
    static const int id = eng::Shader::PropertyToId("_Size");
    return id;
}

}  // namespace

void BlurBGFade::OnCreate() {
    const eng::Image* image = GetComponent<eng::Image>();
    if (!image || !image->GetMaterial() || image->GetMaterial()->GetShader().Name() != kShaderName) return;
    material_ = image->GetMaterial();
    // Must be read before the size is zeroed, or the target would be 0.
    targetSize_ = material_->GetFloat(SizeId());
    material_->SetFloat(SizeId(), 0);
}

void BlurBGFade::OnEnable() {
    if (!material_) return;
    clock_ = 0;
    StartRoutine(FadeIn());
}

eng::Routine BlurBGFade::FadeIn() {
    while (clock_ < totalTime) {
        clock_ += FrameTime(EffectTime::Unscaled);
        // With a target of 8, a clock of 0.25 gives 0.25 / 1 x 8 = 2.
        material_->SetFloat(SizeId(), clock_ / totalTime * targetSize_);
        co_await eng::NextFrame{};
    }
}

}  // namespace thimbra
