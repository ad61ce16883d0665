/*
 * Checks and decodes PNG images into RGBA pixels. Check first walks the chunk lengths and tests
 * the header's dimensions, and only then lets the image library look at the data. Decode runs
 * Check before the full decode, so an oversized image is refused before its pixels are allocated.
 * The result owns its pixels until DropContents.
 */
#include "engine/assets/TextureAsset.h"

#include "engine/assets/BundleFormat.h"
#include "engine/core/ErrorText.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <string>

namespace eng {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kChunkOverhead = 12;  // length, type and CRC
constexpr std::uint32_t kHeaderLength = 13;

// The caller must ensure that four bytes exist at `at`. The cast to unsigned char keeps bytes of
// 0x80 and above from being sign-extended into the higher bits; 00 00 01 02 gives 258.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The image size from a PNG's header, once every chunk up to the end chunk is known to lie inside the data.
// The decoder sizes its buffers from the chunks' declared lengths before it reads them, so a small file could
// otherwise make it ask for gigabytes. An empty text when all is well, else what is wrong.
std::string ReadPngSize(std::string_view png, std::uint32_t& width, std::uint32_t& height) {
    if (!png.starts_with(kPngSignature)) return "not a readable image (not a PNG file)";
    for (std::size_t at = kPngSignature.size();;) {
        // `at` never passes the end of the data, so this subtraction cannot wrap around. It also
        // guarantees that the length and type fields can be read.
        if (png.size() - at < kChunkOverhead) return "not a readable image (the PNG file is cut short)";
        const std::uint32_t length = BigEndian32(png, at);
        const std::string type(png.substr(at + 4, 4));
        // Comparing with the bytes left, rather than adding `length` to `at`, avoids overflow for
        // huge declared lengths. With 100 bytes in the file and `at` at 33, a chunk may claim at
        // most 55.
        if (length > png.size() - at - kChunkOverhead) {
            return "not a readable image (PNG chunk " + Quoted(type) + " claims " +
                   std::to_string(length) + " bytes, more than the " + std::to_string(png.size()) + " of the file)";
        }
        // The first chunk must be the header. Its data starts 8 bytes in, after length and type,
        // so width is read at offset 16 of the file and height at 20.
        if (at == kPngSignature.size()) {
            if (type != "IHDR" || length != kHeaderLength) return "not a readable image (the PNG file has no header)";
            width = BigEndian32(png, at + 8);
            height = BigEndian32(png, at + 12);
        }
        // Each step moves at least 12 bytes, so the loop ends even on empty chunks. The header
        // chunk takes it from 8 to 33.
        at += kChunkOverhead + length;
        if (type == "IEND") return {};
    }
}

}  // namespace

bool TextureAsset::Check(std::string_view encoded, int* width, int* height, std::string* error) {
    // The image library takes the data size as an int, so larger input must be refused before the
    // casts below.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        SetError(error, encoded.empty() ? "no image data" : "image data too large");
        return false;
    }
    std::uint32_t headerWidth = 0, headerHeight = 0;
    if (std::string problem = ReadPngSize(encoded, headerWidth, headerHeight); !problem.empty()) {
        SetError(error, std::move(problem));
        return false;
    }
    const auto limit = static_cast<std::uint32_t>(kMaxDimension);
    // The comparison stays unsigned because a header can hold values that do not fit in an int.
    if (headerWidth == 0 || headerHeight == 0 || headerWidth > limit || headerHeight > limit) {
        SetError(error, "image of " + std::to_string(headerWidth) + " x " + std::to_string(headerHeight) +
                            " pixels is over the limit of " + std::to_string(kMaxDimension) + " on a side");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
    if (!stbi_info_from_memory(data, static_cast<int>(encoded.size()), &w, &h, &channels)) {
        SetError(error, std::string("not a readable image (") + stbi_failure_reason() + ")");
        return false;
    }
    // The outputs are written only on success, and either pointer may be null, as in Decode's
    // call.
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

std::shared_ptr<TextureAsset> TextureAsset::Decode(std::string name, std::string_view encoded, std::string* error) {
    std::string problem;
    if (!Check(encoded, nullptr, nullptr, &problem)) {
        SetError(error, "texture " + Quoted(name) + ": " + problem);
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used for sizing.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()),
                                             static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    if (!decoded) {
        SetError(error, "texture " + Quoted(name) + ": cannot decode (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    // The pixels are copied so that the library's buffer can go back through its own free
    // function.
    std::vector<std::uint8_t> pixels(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(decoded);
    return std::shared_ptr<TextureAsset>(new TextureAsset(std::move(name), width, height, std::move(pixels)));
}

std::string_view TextureAsset::TypeTag() const { return asset_type::kTexture; }

void TextureAsset::DropContents() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    // Zeroing the size keeps Width() * Height() * 4 equal to the pixel count after release.
    width_ = 0;
    height_ = 0;
}

}  // namespace eng
