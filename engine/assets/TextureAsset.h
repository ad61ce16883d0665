#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A decoded image: 8-bit RGBA pixels, rows top to bottom. Stored in bundles as PNG files.
class TextureAsset final : public Asset {
public:
    // Bounds what one hostile file can make the decoder allocate (8192 x 8192 x 4 bytes = 256 MiB).
    static constexpr int kMaxDimension = 8192;

    // Null with an error naming the asset when the bytes are not a PNG file the decoder reads or it is too large.
    static std::shared_ptr<TextureAsset> Decode(std::string name, std::string_view encoded, std::string* error);
    // Whether `encoded` is an image Decode accepts, from its header and chunk lengths, before anything is
    // decoded: the bundler checks textures this way, and Decode does before it lets the decoder allocate.
    [[nodiscard]] static bool Check(std::string_view encoded, int* width, int* height, std::string* error);

    std::string_view TypeTag() const override;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width() * Height() * 4 bytes; empty once released.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    TextureAsset(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
        : Asset(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}
    void DropContents() override;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
