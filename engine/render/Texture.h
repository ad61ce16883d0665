#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

class TextureAsset;

// How a lookup outside 0..1 finds a texel: the edge texel, or the pattern repeated.
enum class TextureWrapMode { Repeat, Clamp };
// How a lookup between texel centres is filtered: the nearest texel, or the weighted texels around it.
enum class TextureFilterMode { Point, Bilinear };

// An image in memory: width x height x depth texels of linear RGBA colour (depth 1 for a flat image, more
// for a volume such as a colour lookup table). Rows run bottom to top, as texture coordinates do. Full-screen
// passes and lookups read it on the CPU. Render targets (RenderTexture) keep 8-bit texels of their own.
class Texture {
public:
    // Non-positive dimensions are raised to 1 so that every texture has at least one texel.
    Texture(std::string name, int width, int height, int depth = 1);
    virtual ~Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    // A texture known only by its name (a material that names a texture nobody has loaded): 0 x 0 x 0.
    static std::shared_ptr<Texture> Placeholder(std::string name);
    // The decoded asset's pixels (8-bit, rows top to bottom) as colours 0..1, rows bottom to top.
    static std::shared_ptr<Texture> FromAsset(const TextureAsset& asset);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    // No texels at all: a placeholder.
    bool IsEmpty() const { return width_ == 0; }

    TextureWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    TextureFilterMode FilterMode() const { return filterMode_; }
    void SetFilterMode(TextureFilterMode mode) { filterMode_ = mode; }

    // Coordinates outside the texture are clamped to its edge.
    virtual Color GetPixel(int x, int y, int z = 0) const;
    // The colour at texture coordinates (u, v) of layer z, with the texture's filter and wrap modes (texel
    // centres at (x + 0.5) / width).
    Color Sample(float u, float v, int z = 0) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, Color color) { SetPixel(x, y, 0, color); }
    virtual void SetPixel(int x, int y, int z, Color color);
    // The colour texels, x fastest, then y, then z; empty for render targets, which keep bytes instead.
    const std::vector<Color>& Texels() const { return texels_; }

protected:
    // A flat texture of that size whose texels the derived class keeps itself.
    struct OwnTexelsTag {};
    Texture(std::string name, int width, int height, OwnTexelsTag);

private:
    struct PlaceholderTag {};
    Texture(std::string name, PlaceholderTag) : name_(std::move(name)) {}
    std::size_t IndexOf(int x, int y, int z) const;

    std::string name_;
    int width_ = 0, height_ = 0, depth_ = 0;
    std::vector<Color> texels_;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    TextureFilterMode filterMode_ = TextureFilterMode::Bilinear;
};

}  // namespace eng
