#include "engine/render/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace eng::pixel_ops {
namespace {

constexpr int kTexel = RenderTexture::kBytesPerTexel;

// For one axis of a scaled copy: where destination texel i takes its two source texels and the weight of
// the second, with the texel centres of both images lined up.
struct AxisTap {
    int first;
    int second;
    float weight;
};

std::vector<AxisTap> AxisTaps(int sourceSize, int destinationSize, bool nearest) {
    std::vector<AxisTap> taps(static_cast<std::size_t>(destinationSize));
    const float scale = float(sourceSize) / float(destinationSize);
    for (int i = 0; i < destinationSize; ++i) {
        const float centre = (float(i) + 0.5f) * scale;
        if (nearest) {
            const int texel = std::min(int(centre), sourceSize - 1);
            taps[std::size_t(i)] = {texel, texel, 0};
            continue;
        }
        const float position = std::clamp(centre - 0.5f, 0.0f, float(sourceSize - 1));
        const int first = int(position);
        taps[std::size_t(i)] = {first, std::min(first + 1, sourceSize - 1), position - float(first)};
    }
    return taps;
}

void Scale(const RenderTexture& source, RenderTexture& destination) {
    const bool nearest = source.FilterMode() == TextureFilterMode::Point;
    const std::vector<AxisTap> columns = AxisTaps(source.Width(), destination.Width(), nearest);
    const std::vector<AxisTap> rows = AxisTaps(source.Height(), destination.Height(), nearest);
    for (int y = 0; y < destination.Height(); ++y) {
        const AxisTap& row = rows[std::size_t(y)];
        const std::uint8_t* lower = source.Row(row.first);
        const std::uint8_t* upper = source.Row(row.second);
        std::uint8_t* out = destination.Row(y);
        for (int x = 0; x < destination.Width(); ++x) {
            const AxisTap& column = columns[std::size_t(x)];
            const std::uint8_t* a = lower + column.first * kTexel;
            const std::uint8_t* b = lower + column.second * kTexel;
            const std::uint8_t* c = upper + column.first * kTexel;
            const std::uint8_t* d = upper + column.second * kTexel;
            for (int k = 0; k < kTexel; ++k) {
                const float bottom = float(a[k]) + (float(b[k]) - float(a[k])) * column.weight;
                const float top = float(c[k]) + (float(d[k]) - float(c[k])) * column.weight;
                out[x * kTexel + k] = std::uint8_t(bottom + (top - bottom) * row.weight + 0.5f);
            }
        }
    }
}

std::uint8_t ToByte255(float value) { return std::uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

}  // namespace

void Copy(const RenderTexture& source, RenderTexture& destination) {
    if (source.Width() == destination.Width() && source.Height() == destination.Height()) {
        std::memcpy(destination.Bytes().data(), source.Bytes().data(), source.Bytes().size());
        return;
    }
    Scale(source, destination);
}

void CopyInto(const RenderTexture& source, RenderTexture& destination, int x, int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + source.Width(), destination.Width());
    if (right <= left) return;
    const std::size_t bytes = std::size_t(right - left) * kTexel;
    for (int row = std::max(y, 0); row < std::min(y + source.Height(), destination.Height()); ++row) {
        std::memcpy(destination.Row(row) + left * kTexel, source.Row(row - y) + (left - x) * kTexel, bytes);
    }
}

void FillRect(RenderTexture& target, int x, int y, int width, int height, Color color) {
    const std::uint8_t texel[kTexel] = {RenderTexture::ToByte(color.r), RenderTexture::ToByte(color.g),
                                        RenderTexture::ToByte(color.b), RenderTexture::ToByte(color.a)};
    const int left = std::max(x, 0);
    const int right = std::min(x + width, target.Width());
    for (int row = std::max(y, 0); row < std::min(y + height, target.Height()); ++row) {
        std::uint8_t* out = target.Row(row);
        for (int column = left; column < right; ++column) std::memcpy(out + column * kTexel, texel, kTexel);
    }
}

Texel SampleBilinear(const RenderTexture& texture, float u, float v) {
    const float px = std::clamp(u * float(texture.Width()) - 0.5f, 0.0f, float(texture.Width() - 1));
    const float py = std::clamp(v * float(texture.Height()) - 0.5f, 0.0f, float(texture.Height() - 1));
    const int x0 = int(px);
    const int y0 = int(py);
    const int x1 = std::min(x0 + 1, texture.Width() - 1);
    const int y1 = std::min(y0 + 1, texture.Height() - 1);
    const float fx = px - float(x0);
    const float fy = py - float(y0);
    const std::uint8_t* a = texture.Row(y0) + x0 * kTexel;
    const std::uint8_t* b = texture.Row(y0) + x1 * kTexel;
    const std::uint8_t* c = texture.Row(y1) + x0 * kTexel;
    const std::uint8_t* d = texture.Row(y1) + x1 * kTexel;
    float out[kTexel];
    for (int k = 0; k < kTexel; ++k) {
        const float bottom = float(a[k]) + (float(b[k]) - float(a[k])) * fx;
        const float top = float(c[k]) + (float(d[k]) - float(c[k])) * fx;
        out[k] = bottom + (top - bottom) * fy;
    }
    return {out[0], out[1], out[2], out[3]};
}

void Store(std::uint8_t* texel, const Texel& value) {
    texel[0] = ToByte255(value.r);
    texel[1] = ToByte255(value.g);
    texel[2] = ToByte255(value.b);
    texel[3] = ToByte255(value.a);
}

}  // namespace eng::pixel_ops
