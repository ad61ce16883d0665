#pragma once

namespace eng {
struct PassContext;
}

namespace thimbra {

// The two passes of the colour-grading shader ("Hidden/MLPE/MLPEColorGrading3DLUT"), as the GPU would run them
// over an 8-bit image. Each looks every texel up in the 3D table "_LutTex" (n x n x n, red along x, green
// along y, blue along z) at the coordinates colour x "_LutScale" + "_LutOffset", filtered trilinearly
// between texel centres (red first, then green, then blue) with clamp addressing, and blends the source
// colour towards the result by "_LutAmount"; alpha passes unchanged.
// - Gamma (pass 0): the image holds gamma-encoded colours, as the table does: out = lerp(c, lut(c), amount).
// - Linear (pass 1): the image holds linear colours; the table is looked up with the square root of each
//   component (gamma 2 encoding) and its result squared back: out = lerp(c, lut(sqrt(c))^2, amount).
// Without a volume table in "_LutTex" a pass copies the image.
void GradeGamma(const eng::PassContext& context);
void GradeLinear(const eng::PassContext& context);

}  // namespace thimbra
