#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// The texel formats a render target may ask for. Every target keeps 8-bit RGBA texels on the CPU; the format
// is what the device is asked for (see GraphicsCapabilities::SupportsRenderTextureFormat).
enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth };

// A texture that cameras and full-screen passes draw into: width x height texels of 8-bit RGBA, four bytes
// per texel, rows bottom to top (as texture coordinates run). A camera renders into one when it is the
// camera's target; passes read one (the source) and write another (the destination).
//
// Temporaries come from the engine's pool (GetTemporary / ReleaseTemporary, see RenderTexturePool): their
// texels are whatever the previous user left, as on a GPU, so a pass writes every texel it hands on.
class RenderTexture : public Texture {
public:
    static constexpr int kBytesPerTexel = 4;

    RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                  std::string name = "");

    // A texture of at least 1 x 1 from the current engine's pool; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Hands a temporary back to the pool (null is ignored); the caller's pointer must not be drawn into afterwards.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    int DepthBits() const { return depthBits_; }
    RenderTextureFormat Format() const { return format_; }
    bool IsTemporary() const { return temporary_; }

    // Row y (from the bottom) starts at byte y * Stride().
    int Stride() const { return Width() * kBytesPerTexel; }
    std::span<std::uint8_t> Bytes() { return bytes_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    std::uint8_t* Row(int y) { return bytes_.data() + std::size_t(y) * std::size_t(Stride()); }
    const std::uint8_t* Row(int y) const { return bytes_.data() + std::size_t(y) * std::size_t(Stride()); }

    Color GetPixel(int x, int y, int z = 0) const override;
    void SetPixel(int x, int y, int z, Color color) override;
    using Texture::SetPixel;
    // Every texel to one colour.
    void Fill(Color color);

    // The texels as a PNG file, top row first; false with a message naming the file when it cannot be written.
    [[nodiscard]] bool WritePng(const std::string& path, std::string& error) const;

    // A colour component 0..1 as the byte a target stores (nearest, clamped), and back.
    static std::uint8_t ToByte(float value) {
        const float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
        return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
    }
    static float ToFloat(std::uint8_t value) { return float(value) * (1.0f / 255.0f); }

private:
    friend class RenderTexturePool;

    int depthBits_;
    RenderTextureFormat format_;
    bool temporary_ = false;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace eng
