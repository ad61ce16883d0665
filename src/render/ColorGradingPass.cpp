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

struct GradeTables {
    AxisTable red, green, blue;
    std::array<float, 256> unit;  // byte value / 255
};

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

    std::vector<Vec4> table(lut->Texels().size());
    std::memcpy(table.data(), lut->Texels().data(), table.size() * sizeof(Vec4));
    static_assert(sizeof(eng::Color) == sizeof(Vec4), "a texel is four floats");
    GradeTables tables;
    tables.red = MakeAxis(n, scale, offset, linear, 1);
    tables.green = MakeAxis(n, scale, offset, linear, std::uint32_t(n));
    tables.blue = MakeAxis(n, scale, offset, linear, std::uint32_t(n * n));
    for (int value = 0; value < 256; ++value) tables.unit[std::size_t(value)] = float(value) / 255.0f;

    const eng::RenderTexture& source = context.source;
    eng::RenderTexture& destination = context.destination;
    const bool sameSize = source.Width() == destination.Width() && source.Height() == destination.Height();
    std::shared_ptr<eng::RenderTexture> scaled;
    if (!sameSize) {
        scaled = std::make_shared<eng::RenderTexture>(destination.Width(), destination.Height());
        eng::pixel_ops::Copy(source, *scaled);
    }
    const std::uint8_t* in = (sameSize ? source : *scaled).Bytes().data();
    std::uint8_t* out = destination.Bytes().data();
    const std::size_t count = std::size_t(destination.Width()) * std::size_t(destination.Height());
    const Vec4* lutTexels = table.data();
    const Vec4 zero = {0, 0, 0, 0};
    const Vec4 one = {1, 1, 1, 1};
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
        const AxisStep& r = tables.red[in[0]];
        const AxisStep& g = tables.green[in[1]];
        const AxisStep& b = tables.blue[in[2]];
        const Vec4* b0 = lutTexels + b.first;
        const Vec4* b1 = lutTexels + b.second;
        const Vec4 c00 = Lerp(b0[g.first + r.first], b0[g.first + r.second], r.weight);
        const Vec4 c10 = Lerp(b0[g.second + r.first], b0[g.second + r.second], r.weight);
        const Vec4 c01 = Lerp(b1[g.first + r.first], b1[g.first + r.second], r.weight);
        const Vec4 c11 = Lerp(b1[g.second + r.first], b1[g.second + r.second], r.weight);
        Vec4 graded = Lerp(Lerp(c00, c10, g.weight), Lerp(c01, c11, g.weight), b.weight);
        if (linear) graded = graded * graded;
        const Vec4 colour = {tables.unit[in[0]], tables.unit[in[1]], tables.unit[in[2]], 0};
        Vec4 result = Lerp(colour, graded, amount);
        result = result < zero ? zero : (result > one ? one : result);
        result = result * 255.0f + 0.5f;
        out[0] = std::uint8_t(result[0]);
        out[1] = std::uint8_t(result[1]);
        out[2] = std::uint8_t(result[2]);
        out[3] = in[3];
    }
}

}  // namespace

void GradeGamma(const eng::PassContext& context) { Grade(context, false); }
void GradeLinear(const eng::PassContext& context) { Grade(context, true); }

}  // namespace thimbra
