/*
 * Stores a render target's texels in one block of CPU memory and gives access to them by texel, as
 * a whole or as a picture file. Colours pass through ToByte and ToFloat, so what is read back is
 * rounded to steps of 1/255. Temporaries are taken from and returned to the pool of the current
 * engine's RenderSystem.
 */
#include "engine/render/RenderTexture.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), width, height, OwnTexelsTag{}),
      depthBits_(depthBits),
      format_(format),
      bytes_(std::size_t(Width()) * std::size_t(Height()) * kBytesPerTexel, 0) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
    return RenderSystem::Of(Engine::Get()).Pool().Get(width, height, depthBits, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) RenderSystem::Of(Engine::Get()).Pool().Release(texture);
}

Color RenderTexture::GetPixel(int x, int y, int) const {
    // Reads outside the image take the nearest edge texel, while SetPixel ignores writes there.
    const std::uint8_t* texel = Row(std::clamp(y, 0, Height() - 1)) + std::clamp(x, 0, Width() - 1) * kBytesPerTexel;
    return {ToFloat(texel[0]), ToFloat(texel[1]), ToFloat(texel[2]), ToFloat(texel[3])};
}

void RenderTexture::SetPixel(int x, int y, int z, Color color) {
    if (x < 0 || y < 0 || z != 0 || x >= Width() || y >= Height()) return;
    std::uint8_t* texel = Row(y) + x * kBytesPerTexel;
    // A component of 0.5 is stored as 128 and reads back as about 0.502.
    texel[0] = ToByte(color.r);
    texel[1] = ToByte(color.g);
    texel[2] = ToByte(color.b);
    texel[3] = ToByte(color.a);
}

void RenderTexture::Fill(Color color) {
    const std::uint8_t texel[kBytesPerTexel] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t at = 0; at < bytes_.size(); at += kBytesPerTexel) std::copy_n(texel, kBytesPerTexel, &bytes_[at]);
}

bool RenderTexture::WritePng(const std::string& path, std::string& error) const {
    // Negative stride from the last row: the file's first row is the top one.
    const std::uint8_t* top = Row(Height() - 1);
    // For 4 x 2 texels, writing starts at byte 16 and steps back 16 to byte 0.
    if (stbi_write_png(path.c_str(), Width(), Height(), kBytesPerTexel, top, -Stride()) == 0) {
        error = "cannot write the picture \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace eng
