/*
 * Lends render textures and takes them back by moving shared pointers between two lists: textures
 * in use, and free textures stamped with a frame number. Get searches the free list before it
 * makes a texture, and Release moves the entry back. EndFrame sets the stamp that later releases
 * carry, then drops what has lain idle too long.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>

#include "engine/assert/Assert.h"

namespace eng {

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, int depthBits,
                                                      RenderTextureFormat format) {
    // Raised before the search, so that a request for 0 x 0 can match a free 1 x 1 texture.
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto match = std::find_if(free_.begin(), free_.end(), [&](const FreeTexture& entry) {
        const RenderTexture& t = *entry.texture;
        return t.Width() == width && t.Height() == height && t.DepthBits() == depthBits && t.Format() == format;
    });
    std::shared_ptr<RenderTexture> texture;
    if (match != free_.end()) {
        texture = std::move(match->texture);
        free_.erase(match);
    } else {
        texture = std::make_shared<RenderTexture>(width, height, depthBits, format, "TempBuffer");
        texture->temporary_ = true;
        ++created_;
    }
    // A pass that asks for bilinear filtering sets it again; the default is the texture's own.
    texture->SetFilterMode(TextureFilterMode::Bilinear);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    inUse_.push_back(texture);
    return texture;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& texture) {
    auto found = std::find(inUse_.begin(), inUse_.end(), texture);
    ENG_ASSERT(found != inUse_.end(),
               "RenderTexture::ReleaseTemporary: the texture is not a temporary in use (released twice, or never "
               "taken with GetTemporary)");
    // The pointer is moved out first, leaving a null slot for the erase below to remove.
    free_.push_back({std::move(*found), frame_});
    inUse_.erase(found);
}

void RenderTexturePool::EndFrame(std::int64_t frame) {
    frame_ = frame;
    // A texture stamped 100 survives EndFrame(115), since 15 is not above kFramesKept, and goes at
    // EndFrame(116).
    std::erase_if(free_, [frame](const FreeTexture& entry) { return frame - entry.releasedFrame > kFramesKept; });
}

}  // namespace eng
