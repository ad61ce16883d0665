#pragma once

#include <string>

namespace eng {

class Camera;
class RenderTexture;
class Shader;

// The part of a target a camera draws into, in texels from the bottom-left.
struct DrawRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

// Draws the scene as a camera sees it into a region of a target, headless and simple: every enabled mesh or
// skinned-mesh renderer on an active object whose layer the camera draws appears as its world box, each
// visible face filled with the renderer's colour (its first material's "_Color", white without one) shaded
// by a fixed light, far faces first. Faces that reach behind the near plane are left out.
//
// With a replacement shader, only the renderers whose material's shader has `tag` with the replacement's value
// are drawn (every renderer for an empty tag), in the replacement shader's default "_Color" (white without one).
class SceneRasterizer {
public:
    static void Draw(const Camera& camera, RenderTexture& target, const DrawRegion& region,
                     const Shader* replacement = nullptr, const std::string& tag = "");
};

}  // namespace eng
