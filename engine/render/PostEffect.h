#pragma once

#include "engine/core/Component.h"

namespace eng {

class Camera;
class RenderTexture;

// A component on a camera's object that the camera calls around its render (see RenderSystem): while it
// is enabled on an active object, OnPreRender runs before the camera draws anything.
class CameraHook : public Component {
public:
    virtual void OnPreRender(Camera& /*camera*/, RenderTexture& /*target*/) {}
};

// A full-screen effect on a camera: after the camera has drawn its image, each enabled effect on the camera's
// object, in the order the object holds them, gets the image so far (source) and writes the next one
// (destination, the size of the camera's part of its target). An effect must write every texel of the
// destination, usually with Graphics::Blit; the last effect's image is what the camera shows.
class PostEffect : public CameraHook {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace eng
