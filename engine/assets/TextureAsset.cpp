#include "engine/assets/TextureAsset.h"

#include "engine/assets/BundleFormat.h"
#include "engine/core/ErrorText.h"

#include <stb_image.h>

#include <climits>

namespace eng {

bool TextureAsset::Check(std::string_view encoded, int* width, int* height, std::string* error) {
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        SetError(error, encoded.empty() ? "no image data" : "image data too large");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
    if (!stbi_info_from_memory(data, static_cast<int>(encoded.size()), &w, &h, &channels)) {
        SetError(error, std::string("not a readable image (") + stbi_failure_reason() + ")");
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
        SetError(error, "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is over the limit of " +
                            std::to_string(kMaxDimension) + " on a side");
        return false;
    }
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
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()),
                                             static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    if (!decoded) {
        SetError(error, "texture " + Quoted(name) + ": cannot decode (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(decoded);
    return std::shared_ptr<TextureAsset>(new TextureAsset(std::move(name), width, height, std::move(pixels)));
}

std::string_view TextureAsset::TypeTag() const { return asset_type::kTexture; }

void TextureAsset::DropContents() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

}  // namespace eng
