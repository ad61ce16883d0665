#pragma once

#include "engine/math/Color.h"

namespace eng {

class Material;
class RenderTexture;

// Drawing between render targets on the CPU.
class Graphics {
public:
    // Source into destination: a copy, scaled with the source's filtering when the sizes differ.
    static void Blit(const RenderTexture& source, RenderTexture& destination);
    // Source into destination through pass `pass` of the material's shader: the pass's CPU function (see
    // FullScreenPasses) with the material's values and the current engine's shader globals. A pass without one
    // (or a pass the shader does not have) copies the image instead and says so in the log, once per shader
    // and pass. Source and destination must be different textures.
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass = 0);
    // Every texel of the target to one colour (a clear of colour, not depth).
    static void ClearRenderTarget(RenderTexture& target, Color color);
    // The screen as the cameras left it this frame, scaled into `destination`; false (and nothing written)
    // while the screen is not drawn (RenderSystem::SetScreenDrawn) or before its first render step.
    static bool GrabScreen(RenderTexture& destination);
};

}  // namespace eng
