#pragma once

namespace eng {
class RenderTexture;
struct PassContext;
}

namespace thimbra {

// A separable Gaussian blur of five taps (weights 0.0545, 0.2442, 0.4026, 0.2442, 0.0545) spread `blurSize`
// texels apart, along one axis at a time, over 8-bit images of equal size. A spread between texels samples
// bilinearly between the two texels around it; taps beyond an edge take the edge texel.
enum class BlurAxis { Vertical, Horizontal };
void Blur(const eng::RenderTexture& source, eng::RenderTexture& destination, BlurAxis axis, float blurSize);

// The background blur's shader ("Thimbra/BgBlur"): pass 0 blurs vertically, pass 1 horizontally, by "_BlurSize".
void BlurVertical(const eng::PassContext& context);
void BlurHorizontal(const eng::PassContext& context);
// The grab-pass blur of interface backdrops ("Thimbra/SimpleGrabPassBlur"): both axes by "_Size".
void GrabPassBlur(const eng::PassContext& context);

}  // namespace thimbra
