/*
 * Keeps an image's colours in one flat array and reads them by whole texel or by filtered texture
 * coordinates. Sample applies the wrap mode itself and fetches through the virtual GetPixel, so a
 * derived class with its own storage gets filtering by overriding that method.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureAsset.h"

namespace eng {

Texture::Texture(std::string name, int width, int height, int depth)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depth_(std::max(depth, 1)),
      texels_(std::size_t(width_) * std::size_t(height_) * std::size_t(depth_), Color::Clear()) {}

// `texels_` stays empty here, so the derived class must override both GetPixel and SetPixel.
Texture::Texture(std::string name, int width, int height, OwnTexelsTag)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(1) {}

std::shared_ptr<Texture> Texture::Placeholder(std::string name) {
    // Uses new directly because make_shared cannot reach the private constructor.
    return std::shared_ptr<Texture>(new Texture(std::move(name), PlaceholderTag{}));
}

std::shared_ptr<Texture> Texture::FromAsset(const TextureAsset& asset) {
    if (asset.Pixels().empty()) return Placeholder(asset.Name());
    auto texture = std::make_shared<Texture>(asset.Name(), asset.Width(), asset.Height());
    const auto& pixels = asset.Pixels();
    for (int row = 0; row < asset.Height(); ++row) {
        for (int x = 0; x < asset.Width(); ++x) {
            const std::size_t at = (std::size_t(row) * std::size_t(asset.Width()) + std::size_t(x)) * 4;
            const Color color{pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f,
                              pixels[at + 3] / 255.0f};
            // Flips the rows: in an image 4 high, asset row 0 goes to y = 3.
            texture->SetPixel(x, asset.Height() - 1 - row, color);
        }
    }
    return texture;
}

Color Texture::GetPixel(int x, int y, int z) const {
    if (texels_.empty()) return Color::Clear();
    return texels_[IndexOf(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1), std::clamp(z, 0, depth_ - 1))];
}

Color Texture::Sample(float u, float v, int z) const {
    if (IsEmpty()) return Color::Clear();
    const auto wrap = [this](int texel, int size) {
        if (wrapMode_ == TextureWrapMode::Clamp) return std::clamp(texel, 0, size - 1);
        // The remainder keeps the sign of the texel: -1 % 4 is -1, and adding 4 gives texel 3.
        const int wrapped = texel % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    };
    // Far outside the texture float texels lose their fraction anyway; the bound keeps them integers.
    constexpr float kFarthest = 1e6f;
    // Taking off 0.5 puts texel centres on whole numbers: at width 4, u = 0.125 gives x = 0. NaN
    // is caught apart because clamp lets it through and its conversion to int is undefined.
    const float x = std::isnan(u) ? 0.0f : std::clamp(u * float(width_) - 0.5f, -kFarthest, kFarthest);
    const float y = std::isnan(v) ? 0.0f : std::clamp(v * float(height_) - 0.5f, -kFarthest, kFarthest);
    if (filterMode_ == TextureFilterMode::Point) {
        // Adding 0.5 undoes the shift above, so the floor picks the texel that contains the point.
        return GetPixel(wrap(int(std::floor(x + 0.5f)), width_), wrap(int(std::floor(y + 0.5f)), height_), z);
    }
    // Floor rather than truncation, for negative positions: u = 0 gives x = -0.5, hence left = -1
    // and fx = 0.5. At width 4, Repeat then blends texels 3 and 0 equally, while Clamp uses texel
    // 0 twice.
    const float left = std::floor(x);
    const float bottom = std::floor(y);
    const float fx = x - left;
    const float fy = y - bottom;
    const int x0 = wrap(int(left), width_), x1 = wrap(int(left) + 1, width_);
    const int y0 = wrap(int(bottom), height_), y1 = wrap(int(bottom) + 1, height_);
    const Color lower = LerpUnclamped(GetPixel(x0, y0, z), GetPixel(x1, y0, z), fx);
    const Color upper = LerpUnclamped(GetPixel(x0, y1, z), GetPixel(x1, y1, z), fx);
    return LerpUnclamped(lower, upper, fy);
}

void Texture::SetPixel(int x, int y, int z, Color color) {
    // IndexOf checks nothing, so the range is tested here. A placeholder has size 0 and drops
    // every write.
    if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_) return;
    texels_[IndexOf(x, y, z)] = color;
}

std::size_t Texture::IndexOf(int x, int y, int z) const {
    // In a texture 4 wide and 3 high, (1, 2, 1) is (1 * 3 + 2) * 4 + 1 = 21.
    return (std::size_t(z) * std::size_t(height_) + std::size_t(y)) * std::size_t(width_) + std::size_t(x);
}

}  // namespace eng
