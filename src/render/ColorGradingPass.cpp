#include "src/render/ColorGradingPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace thimbra {
namespace {

// Four floats in one SSE register: a texel's r, g, b, a, so that each blend is one vector operation.
using Vec4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Byte4 = std::uint8_t __attribute__((vector_size(4)));
static_assert(sizeof(eng::Color) == sizeof(Vec4), "a table texel is four floats");

Vec4 Lerp(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }

// Where a component byte lands in the table along one axis: the two texels around it (as element offsets
// along that axis) and the weight of the second.
struct AxisStep {
    std::uint32_t first;
    std::uint32_t second;
    float weight;
};
using AxisTable = std::array<AxisStep, 256>;

// The lookup coordinate of every byte value, computed as the shader computes it per texel: the component
// (encoded for the table in the linear pass), scaled and offset onto the texel centres, in texels.
AxisTable MakeAxis(int size, float scale, float offset, bool linear, std::uint32_t stride) {
    AxisTable axis;
    for (int value = 0; value < 256; ++value) {
        float component = float(value) / 255.0f;
        if (linear) component = std::sqrt(component);
        const float coordinate = component * scale + offset;
        const float texel = std::clamp(coordinate * float(size) - 0.5f, 0.0f, float(size - 1));
        const int first = int(texel);
        const int second = std::min(first + 1, size - 1);
        axis[std::size_t(value)] = {std::uint32_t(first) * stride, std::uint32_t(second) * stride, texel - float(first)};
    }
    return axis;
}

// The trilinear lookup blends along red first. That first blend depends only on the red byte, so it is done
// once per red byte for every (green, blue) texel of the table: planes[red][blue * n + green], the same
// arithmetic in the same order as per texel, leaving four loads and three blends for each texel of the image.
void BlendRed(const eng::Texture& lut, const AxisTable& red, std::vector<Vec4>& planes) {
    const int n = lut.Width();
    const std::size_t planeSize = std::size_t(n) * std::size_t(n);
    planes.resize(256 * planeSize);
    const eng::Color* texels = lut.Texels().data();
    for (std::size_t value = 0; value < 256; ++value) {
        const AxisStep& r = red[value];
        Vec4* plane = planes.data() + value * planeSize;
        for (std::size_t gb = 0; gb < planeSize; ++gb) {
            Vec4 first, second;
            std::memcpy(&first, &texels[gb * std::size_t(n) + r.first], sizeof first);
            std::memcpy(&second, &texels[gb * std::size_t(n) + r.second], sizeof second);
            plane[gb] = Lerp(first, second, r.weight);
        }
    }
}

// What one band of the grade reads, copied into the band so that the compiler keeps it in registers.
struct GradeBand {
    const std::uint8_t* input;
    std::uint8_t* output;
    const Vec4* planes;
    const AxisTable* green;
    const AxisTable* blue;
    std::size_t planeSize;
    float amount;
};

template <bool kLinear>
void GradeTexels(const GradeBand band, std::size_t first, std::size_t end) {
    const Vec4 zero = {0, 0, 0, 0};
    const Vec4 one = {1, 1, 1, 1};
    const Int4 alphaLane = {0, 0, 0, -1};
    const AxisTable& green = *band.green;
    const AxisTable& blue = *band.blue;
    const std::uint8_t* in = band.input + first * 4;
    std::uint8_t* out = band.output + first * 4;
    // Pictures hold runs of equal texels (a background, a flat face): a texel equal to the one before grades
    // to the same bytes.
    std::uint32_t previous = 0;
    Byte4 previousBytes = {};
    bool havePrevious = false;
    for (std::size_t i = first; i < end; ++i, in += 4, out += 4) {
        std::uint32_t packed;
        std::memcpy(&packed, in, sizeof packed);
        if (havePrevious && packed == previous) {
            std::memcpy(out, &previousBytes, sizeof previousBytes);
            continue;
        }
        Byte4 texel;
        std::memcpy(&texel, in, sizeof texel);
        const Vec4* plane = band.planes + std::size_t(texel[0]) * band.planeSize;
        const AxisStep& g = green[texel[1]];
        const AxisStep& b = blue[texel[2]];
        const Vec4 lower = Lerp(plane[b.first + g.first], plane[b.first + g.second], g.weight);
        const Vec4 upper = Lerp(plane[b.second + g.first], plane[b.second + g.second], g.weight);
        Vec4 graded = Lerp(lower, upper, b.weight);
        if constexpr (kLinear) graded = graded * graded;
        // The unit colour as the GPU reads an 8-bit texel: byte / 255.
        const Vec4 colour = __builtin_convertvector(__builtin_convertvector(texel, Int4), Vec4) / 255.0f;
        Vec4 result = Lerp(colour, graded, band.amount);
        result = alphaLane ? colour : result;  // alpha passes unchanged
        result = result < zero ? zero : (result > one ? one : result);
        const Byte4 bytes = __builtin_convertvector(__builtin_convertvector(result * 255.0f + 0.5f, Int4), Byte4);
        std::memcpy(out, &bytes, sizeof bytes);
        previous = packed;
        previousBytes = bytes;
        havePrevious = true;
    }
}

void Grade(const eng::PassContext& context, bool linear) {
    static const int lutId = eng::Shader::PropertyToId("_LutTex");
    static const int amountId = eng::Shader::PropertyToId("_LutAmount");
    static const int scaleId = eng::Shader::PropertyToId("_LutScale");
    static const int offsetId = eng::Shader::PropertyToId("_LutOffset");
    const std::shared_ptr<eng::Texture> lut = context.material.GetTexture(lutId);
    const int n = lut ? lut->Depth() : 0;
    if (n < 1 || lut->Width() != n || lut->Height() != n || lut->Texels().empty()) {
        eng::pixel_ops::Copy(context.source, context.destination);
        return;
    }
    const float amount = context.material.GetFloat(amountId);
    const float scale = context.material.GetFloat(scaleId);
    const float offset = context.material.GetFloat(offsetId);

    // Kept between frames: the planes are a megabyte for a table of 16.
    thread_local std::vector<Vec4> planes;
    BlendRed(*lut, MakeAxis(n, scale, offset, linear, 1), planes);
    const AxisTable green = MakeAxis(n, scale, offset, linear, 1);
    const AxisTable blue = MakeAxis(n, scale, offset, linear, std::uint32_t(n));
    const eng::RenderTexture& source = context.source;
    eng::RenderTexture& destination = context.destination;
    const bool sameSize = source.Width() == destination.Width() && source.Height() == destination.Height();
    std::unique_ptr<eng::RenderTexture> scaled;
    if (!sameSize) {
        scaled = std::make_unique<eng::RenderTexture>(destination.Width(), destination.Height());
        eng::pixel_ops::Copy(source, *scaled);
    }
    const std::uint8_t* input = (sameSize ? source : *scaled).Bytes().data();
    std::uint8_t* output = destination.Bytes().data();
    const std::size_t rowTexels = std::size_t(destination.Width());
    const GradeBand band{input, output, planes.data(), &green, &blue, std::size_t(n) * std::size_t(n), amount};
    eng::pixel_ops::ForEachRowBand(destination.Height(), rowTexels, [band, linear, rowTexels](int firstRow, int endRow) {
        const std::size_t first = std::size_t(firstRow) * rowTexels;
        const std::size_t end = std::size_t(endRow) * rowTexels;
        if (linear) {
            GradeTexels<true>(band, first, end);
        } else {
            GradeTexels<false>(band, first, end);
        }
    });
}

}  // namespace

void GradeGamma(const eng::PassContext& context) { Grade(context, false); }
void GradeLinear(const eng::PassContext& context) { Grade(context, true); }

}  // namespace thimbra
