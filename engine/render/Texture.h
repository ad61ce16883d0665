#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

class TextureAsset;

// An image in memory: width x height x depth texels of linear RGBA colour (depth 1 for a flat image, more
// for a volume such as a colour lookup table). Rows run bottom to top, as texture coordinates do. Full-screen
// passes and lookups read it on the CPU.
class Texture {
public:
    // Non-positive dimensions are raised to 1 so that every texture has at least one texel.
    Texture(std::string name, int width, int height, int depth = 1);
    // A texture known only by its name (a material that names a texture nobody has loaded): 0 x 0 x 0.
    static std::shared_ptr<Texture> Placeholder(std::string name);
    // The decoded asset's pixels (8-bit, rows top to bottom) as colours 0..1, rows bottom to top.
    static std::shared_ptr<Texture> FromAsset(const TextureAsset& asset);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    bool IsEmpty() const { return texels_.empty(); }

    // Coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y, int z = 0) const;
    // Writes outside the texture are ignored.
    void SetPixel(int x, int y, Color color) { SetPixel(x, y, 0, color); }
    void SetPixel(int x, int y, int z, Color color);
    const std::vector<Color>& Texels() const { return texels_; }

private:
    struct PlaceholderTag {};
    Texture(std::string name, PlaceholderTag) : name_(std::move(name)) {}
    std::size_t IndexOf(int x, int y, int z) const;

    std::string name_;
    int width_ = 0, height_ = 0, depth_ = 0;
    std::vector<Color> texels_;
};

}  // namespace eng
