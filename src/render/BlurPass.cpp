/*
 * Blurs 8-bit images on the processor, one axis at a time. TapsFor turns the blur size into
 * whole-texel offsets and weights once per pass; BlurRows or BlurColumns then adds up the weighted
 * texels for each band of rows, and Round turns the sums back into bytes. The shader entry points
 * read the size from the material and go through BlurPassOf, which brings the source to the
 * destination's size before calling Blur.
 */
#include "src/render/BlurPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace thimbra {
namespace {

constexpr int kTexel = eng::RenderTexture::kBytesPerTexel;
// The weights add up to 1, so a flat area keeps its value.
constexpr std::array<float, 5> kWeights = {0.0545f, 0.2442f, 0.4026f, 0.2442f, 0.0545f};

// One texel offset along the axis and its share of the result.
struct Tap {
    int offset;
    float weight;
};

// The five spread taps, each split between the two texels around its position, equal offsets merged.
std::vector<Tap> TapsFor(float blurSize) {
    std::vector<Tap> taps;
    const auto add = [&taps](int offset, float weight) {
        // A position on a whole texel has fraction 0, so its second tap is dropped and costs no
        // extra run over the row.
        if (weight == 0) return;
        // Merging saves a run for each repeated offset: with blurSize 0 all five taps fall on
        // offset 0 and become one tap of weight 1.
        auto found = std::find_if(taps.begin(), taps.end(), [offset](const Tap& t) { return t.offset == offset; });
        if (found != taps.end()) {
            found->weight += weight;
        } else {
            taps.push_back({offset, weight});
        }
    };
    for (int k = -2; k <= 2; ++k) {
        const float position = float(k) * blurSize;
        // Rounding down, not towards zero, keeps the fraction between 0 and 1 for negative
        // positions. For blurSize 1.5 and k = -1, the position is -1.5, lower is -2 and the
        // fraction 0.5, so offsets -2 and -1 get 0.1221 each.
        const float lower = std::floor(position);
        const float fraction = position - lower;
        add(int(lower), kWeights[std::size_t(k + 2)] * (1 - fraction));
        add(int(lower) + 1, kWeights[std::size_t(k + 2)] * fraction);
    }
    return taps;
}

void Round(const std::vector<float>& sums, std::uint8_t* out) {
    // Adding 0.5 before the truncating cast rounds to the nearest byte, so 99.7 becomes 100. The
    // cap comes first, so the largest value is 255.5, which still truncates to 255.
    for (std::size_t j = 0; j < sums.size(); ++j) out[j] = std::uint8_t(std::min(sums[j], 255.0f) + 0.5f);
}

// Adds whole source rows, so each tap reads memory in order. The destination must be a different
// image, because later rows still read source rows above them.
void BlurRows(const eng::RenderTexture& source, eng::RenderTexture& destination, const std::vector<Tap>& taps) {
    const int height = source.Height();
    eng::pixel_ops::ForEachRowBand(height, std::size_t(source.Width()), [&](int first, int end) {
        // One buffer per thread, kept between passes.
        thread_local std::vector<float> sums;
        // Each byte of the row has its own sum, so the components of a texel are blurred
        // separately with the same weights.
        sums.resize(std::size_t(source.Stride()));
        for (int y = first; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0.0f);
            for (const Tap& tap : taps) {
                const std::uint8_t* row = source.Row(std::clamp(y + tap.offset, 0, height - 1));
                const float weight = tap.weight;
                float* sum = sums.data();
                for (std::size_t j = 0; j < sums.size(); ++j) sum[j] += weight * float(row[j]);
            }
            Round(sums, destination.Row(y));
        }
    });
}

void BlurColumns(const eng::RenderTexture& source, eng::RenderTexture& destination, const std::vector<Tap>& taps) {
    const int width = source.Width();
    eng::pixel_ops::ForEachRowBand(source.Height(), std::size_t(width), [&](int firstRow, int endRow) {
        // One buffer per thread, kept between passes.
        thread_local std::vector<float> sums;
        sums.resize(std::size_t(source.Stride()));
        for (int y = firstRow; y < endRow; ++y) {
            const std::uint8_t* row = source.Row(y);
            std::fill(sums.begin(), sums.end(), 0.0f);
            for (const Tap& tap : taps) {
                const float weight = tap.weight;
                // Texels whose tap lies inside the row read it in one contiguous run; the rest take the edge.
                const int first = std::clamp(-tap.offset, 0, width);
                // For width 10, offset -3 gives first 3 and last 10, so texels 0 to 2 take the
                // left edge; offset 3 gives 0 and 7, so texels 7 to 9 take the right edge. An
                // offset of 20 gives 0 and 0: the middle run is empty and the whole row takes the
                // right edge.
                const int last = std::clamp(width - tap.offset, first, width);
                float* sum = sums.data();
                const std::uint8_t* shifted = row + tap.offset * kTexel;
                for (int j = first * kTexel; j < last * kTexel; ++j) sum[j] += weight * float(shifted[j]);
                for (int x = 0; x < first; ++x) {
                    for (int k = 0; k < kTexel; ++k) sum[x * kTexel + k] += weight * float(row[k]);
                }
                const std::uint8_t* edge = row + (width - 1) * kTexel;
                for (int x = last; x < width; ++x) {
                    for (int k = 0; k < kTexel; ++k) sum[x * kTexel + k] += weight * float(edge[k]);
                }
            }
            Round(sums, destination.Row(y));
        }
    });
}

// A pass reads a source of another size as the GPU would: scaled to the destination first.
void BlurPassOf(const eng::PassContext& context, BlurAxis axis, float blurSize) {
    // Blur takes its row count and row length from the source alone, so both images must have the
    // same size when it is called.
    if (context.source.Width() == context.destination.Width() && context.source.Height() == context.destination.Height()) {
        Blur(context.source, context.destination, axis, blurSize);
        return;
    }
    eng::RenderTexture scaled(context.destination.Width(), context.destination.Height());
    eng::pixel_ops::Copy(context.source, scaled);
    Blur(scaled, context.destination, axis, blurSize);
}

}  // namespace

void Blur(const eng::RenderTexture& source, eng::RenderTexture& destination, BlurAxis axis, float blurSize) {
    // Beyond the largest image every tap reads an edge; the bound keeps the offsets integers.
    constexpr float kFarthest = 65536;
    // A NaN or infinite size becomes 0, which leaves the picture as it is; a clamp alone would let
    // NaN through to the integer conversion.
    const std::vector<Tap> taps = TapsFor(std::isfinite(blurSize) ? std::clamp(blurSize, -kFarthest, kFarthest) : 0.0f);
    if (axis == BlurAxis::Vertical) {
        BlurRows(source, destination, taps);
    } else {
        BlurColumns(source, destination, taps);
    }
}

void BlurVertical(const eng::PassContext& context) {
    static const int sizeId = eng::Shader::PropertyToId("_BlurSize");
    BlurPassOf(context, BlurAxis::Vertical, context.material.GetFloat(sizeId));
}

void BlurHorizontal(const eng::PassContext& context) {
    static const int sizeId = eng::Shader::PropertyToId("_BlurSize");
    BlurPassOf(context, BlurAxis::Horizontal, context.material.GetFloat(sizeId));
}

void GrabPassBlur(const eng::PassContext& context) {
    static const int sizeId = eng::Shader::PropertyToId("_Size");
    const float size = context.material.GetFloat(sizeId);
    // Holds the vertically blurred image at the destination's size, so any scaling happens in the
    // first pass and the second can call Blur directly.
    eng::RenderTexture between(context.destination.Width(), context.destination.Height());
    BlurPassOf({context.source, between, context.material, context.globals}, BlurAxis::Vertical, size);
    Blur(between, context.destination, BlurAxis::Horizontal, size);
}

}  // namespace thimbra
