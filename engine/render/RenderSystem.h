#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/GraphicsCapabilities.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/ShaderGlobals.h"

namespace eng {

class Camera;
class Engine;
class Shader;

// The engine's graphics device and its frame: what the device can do, the colour space and quality preset,
// the shader globals, the scene's lightmaps, the pool of temporaries, and the render step of the frame loop.
//
// The render step (after the late frame steps): the built-in globals are set ("_Time" = (t / 20, t, 2t, 3t)
// in game time, "_ScreenParams" = (width, height, 1 + 1 / width, 1 + 1 / height)); then every enabled camera
// on an active object, in ascending depth (creation order among equals), draws into its target texture, or,
// while the screen is drawn (SetScreenDrawn), into its part of the screen image. A camera with neither is
// skipped, so that a headless run pays for no picture nobody looks at.
//
// One camera's render: its hooks' OnPreRender; the part of the target it covers is cleared as its clear
// flags say and the scene drawn into it (see SceneRasterizer); with post effects on the camera's object, the
// scene goes into a temporary of that part's size instead, each effect turns the image so far into the next,
// and the last image is copied into the camera's part of the target.
//
// Added to an engine on first use (Of). Main thread only.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}

    static RenderSystem& Of(Engine& engine);

    GraphicsCapabilities& Capabilities() { return capabilities_; }
    ColorSpace GetColorSpace() const { return colorSpace_; }
    void SetColorSpace(ColorSpace space) { colorSpace_ = space; }
    QualitySettings& Quality() { return quality_; }
    ShaderGlobals& Globals() { return globals_; }
    RenderTexturePool& Pool() { return pool_; }

    const std::vector<LightmapData>& Lightmaps() const { return lightmaps_; }
    void SetLightmaps(std::vector<LightmapData> lightmaps) { lightmaps_ = std::move(lightmaps); }

    // Whether the cameras without a target draw into the screen image each frame (off at first).
    bool ScreenDrawn() const { return screenDrawn_; }
    void SetScreenDrawn(bool drawn) { screenDrawn_ = drawn; }
    // The picture the screen shows after this frame's render step (screen-sized); null while the screen
    // is not drawn or before the first render step.
    const std::shared_ptr<RenderTexture>& ScreenImage() const { return screen_; }
    // The cameras that drew into the screen image in the last render step.
    int ScreenCameraCount() const { return screenCameras_; }

    // One camera's render (see above), with a replacement shader and tag as Camera::RenderWithShader takes.
    void RenderCamera(Camera& camera, const Shader* replacement, const std::string& tag);

    void OnRender() override;
    void OnFrameEnd() override;

private:
    void SetBuiltinGlobals();
    void PrepareScreen();
    RenderTexture* TargetOf(const Camera& camera) const;

    Engine& engine_;
    GraphicsCapabilities capabilities_;
    ColorSpace colorSpace_ = ColorSpace::Gamma;
    QualitySettings quality_;
    ShaderGlobals globals_;
    RenderTexturePool pool_;
    std::vector<LightmapData> lightmaps_;
    bool screenDrawn_ = false;
    std::shared_ptr<RenderTexture> screen_;
    int screenCameras_ = 0;
    // The cameras of the render step being drawn, and the room to sort them in.
    std::vector<Camera*> cameras_, sortScratch_;
};

}  // namespace eng
