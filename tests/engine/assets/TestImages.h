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

}  // namespace eng::test
