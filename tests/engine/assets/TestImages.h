#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng::test {

// A PNG file of the given RGBA pixels (rows top to bottom), encoded by stb.
inline std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string png;
    stbi_write_png_to_func([](void* context, void* data,
                              int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                           &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

// A BMP file of the given size, all black: an image the decoder library reads, in a format textures are not.
inline std::string EncodeBmp(int width, int height) {
    std::string bmp;
    const std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3, 0);
    stbi_write_bmp_to_func([](void* context, void* data,
                              int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                           &bmp, width, height, 3, rgb.data());
    return bmp;
}

}  // namespace eng::test
