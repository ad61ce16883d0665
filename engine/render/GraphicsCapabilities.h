#pragma once

#include "engine/render/RenderTexture.h"

namespace eng {

// The device's graphics tiers, lowest first.
enum class GraphicsTier { Tier1 = 1, Tier2 = 2, Tier3 = 3 };

// What the graphics device can do. Headless, so it is what the host or a test says: by default a device
// with everything the game uses (a phone with OpenGL ES 3 or Metal). Tests switch parts off to see the
// effects' fallbacks.
struct GraphicsCapabilities {
    bool supportsImageEffects = true;
    bool supports3DTextures = true;
    bool supportsComputeShaders = true;
    // 50 stands for shader model 5.0.
    int graphicsShaderLevel = 50;
    GraphicsTier graphicsTier = GraphicsTier::Tier3;
    bool supportsHalfFloatTargets = true;
    bool supportsDepthTargets = true;

    bool SupportsRenderTextureFormat(RenderTextureFormat format) const {
        switch (format) {
            case RenderTextureFormat::ARGB32: return true;
            case RenderTextureFormat::ARGBHalf: return supportsHalfFloatTargets;
            case RenderTextureFormat::Depth: return supportsDepthTargets;
        }
        return false;
    }
};

// Whether the project's shaders work on linear colour values (lit and blended in linear space, converted
// for display) or on gamma-encoded ones; passes that depend on it have one variant for each.
enum class ColorSpace { Gamma, Linear };

}  // namespace eng
