#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace eng {

// The render system's temporaries: textures that a pass borrows for the length of a frame or longer and
// gives back. A request takes a free texture of the same size, depth and format when there is one (so
// steady per-frame passes allocate nothing once warm), else makes a new one. Free textures that nobody has
// taken for kFramesKept frames are dropped. Main thread only.
class RenderTexturePool {
public:
    static constexpr std::int64_t kFramesKept = 15;

    // Sizes below 1 are raised to 1.
    std::shared_ptr<RenderTexture> Get(int width, int height, int depthBits, RenderTextureFormat format);
    // Asserts that the texture is one of this pool's and not released already.
    void Release(const std::shared_ptr<RenderTexture>& texture);
    // Drops the free textures unused since `frame` - kFramesKept (the render system calls it once a frame).
    void EndFrame(std::int64_t frame);

    // Textures handed out and not given back.
    std::size_t InUse() const { return inUse_.size(); }
    // Textures given back and kept for reuse.
    std::size_t Free() const { return free_.size(); }
    // Textures the pool has made since it was created.
    std::size_t Created() const { return created_; }

private:
    struct FreeTexture {
        std::shared_ptr<RenderTexture> texture;
        std::int64_t releasedFrame;
    };

    std::vector<std::shared_ptr<RenderTexture>> inUse_;
    std::vector<FreeTexture> free_;
    std::int64_t frame_ = 0;
    std::size_t created_ = 0;
};

}  // namespace eng
