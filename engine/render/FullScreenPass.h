#pragma once

#include <string>
#include <string_view>

namespace eng {

class Material;
class RenderTexture;
class ShaderGlobals;

// What one full-screen pass works on: it reads `source` (any size) and writes every texel of `destination`,
// with the values of `material` and the shader globals.
struct PassContext {
    const RenderTexture& source;
    RenderTexture& destination;
    const Material& material;
    const ShaderGlobals& globals;
};

// A shader pass as a CPU function over 8-bit RGBA images.
using PassFunction = void (*)(const PassContext& context);

// The CPU functions of the shader passes we have, by shader name and pass index. A blit through a pass
// without one copies the image (and says so once in the log, see Graphics::Blit). Registered once at
// start-up by the module that provides the shader; registering a pass again replaces its function.
class FullScreenPasses {
public:
    static void Register(std::string shaderName, int pass, PassFunction function);
    // Null when the pass has no CPU function.
    static PassFunction Find(std::string_view shaderName, int pass);
};

}  // namespace eng
