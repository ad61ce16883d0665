#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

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

// Runs band(first, end) over bands of the rows 0..rows-1 that together cover each row once, on the calling
// thread and, for images of at least kParallelTexels texels, on the render workers too (up to seven threads
// that wait between passes); returns when every band is done. A band must write only its own rows, so the
// result is the same however the rows are split. Main thread only; not re-entrant.
inline constexpr std::size_t kParallelTexels = std::size_t(1) << 16;
void ForEachRowBand(int rows, std::size_t texelsPerRow, const std::function<void(int first, int end)>& band);
// How many render workers may join a pass (0: the calling thread alone); all of them at first.
void SetRenderWorkerLimit(int workers);
int RenderWorkerCount();

}  // namespace pixel_ops
}  // namespace eng
