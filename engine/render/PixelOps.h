#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace eng {

class RenderTexture;

// The loops that every pass shares, over 8-bit RGBA render targets. Texel centres sit at (x + 0.5) / width,
// as on a GPU; lookups outside the image take the edge texel (clamp addressing).
namespace pixel_ops {

// Source into destination: a plain copy for equal sizes, else scaled with bilinear filtering (nearest texel
// for a point-filtered source).
void Copy(const RenderTexture& source, RenderTexture& destination);
// Source into the rectangle of destination whose bottom-left texel is (x, y), unscaled; the part outside the
// destination is left out.
void CopyInto(const RenderTexture& source, RenderTexture& destination, int x, int y);
// The texels of the rectangle (clipped to the target) to one colour.
void FillRect(RenderTexture& target, int x, int y, int width, int height, Color color);

// The bilinear lookup at texture coordinates (u, v) (0..1 across the image), in byte units 0..255 per
// component (r, g, b, a).
struct Texel {
    float r, g, b, a;
};
Texel SampleBilinear(const RenderTexture& texture, float u, float v);
// The texel's bytes from a colour 0..255 per component (nearest, clamped).
void Store(std::uint8_t* texel, const Texel& value);

}  // namespace pixel_ops
}  // namespace eng
