/*
 * Runs the render step of a frame: it sets the shader globals, readies the screen image, then
 * collects, sorts and draws the cameras. TargetOf decides both whether a camera takes part and
 * where it draws, so the screen image has to be ready before the cameras are collected.
 * RenderCamera does the work for one camera and depends on no other camera's turn, so it can also
 * be called outside the step with a replacement shader.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StableSort.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelOps.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRasterizer.h"
#include "engine/render/Shader.h"

namespace eng {
namespace {

// The camera's part of a target of that size, in whole texels within it.
DrawRegion RegionOf(const Camera& camera, int width, int height) {
    // The edges are rounded, not the sizes, so parts that share an edge meet without gap or
    // overlap. On a target 101 texels wide, the left half ends at lround(50.5) = 51 and the right
    // half starts there, giving widths of 51 and 50. A rectangle wholly outside the target is
    // clamped to zero size, which RenderCamera skips.
    const Rect& rect = camera.ViewportRect();
    const int left = std::clamp(int(std::lround(rect.XMin() * float(width))), 0, width);
    const int right = std::clamp(int(std::lround(rect.XMax() * float(width))), 0, width);
    const int bottom = std::clamp(int(std::lround(rect.YMin() * float(height))), 0, height);
    const int top = std::clamp(int(std::lround(rect.YMax() * float(height))), 0, height);
    return {left, bottom, right - left, top - bottom};
}

// Returns a snapshot in component order, so a callback that enables or disables a component does
// not change the list being walked. The pointers are not owning and serve only for the current
// render.
template <class T>
std::vector<T*> EnabledOn(const SceneObject& object) {
    std::vector<T*> found;
    for (const auto& component : object.Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && typed->IsActiveAndEnabled()) found.push_back(typed);
    }
    return found;
}

void DrawScene(const Camera& camera, RenderTexture& target, const DrawRegion& region, const Shader* replacement,
               const std::string& tag) {
    // With the other clear flags the colours already in the region stay as the scene's background.
    if (camera.GetClearFlags() == Camera::ClearFlags::SolidColor) {
        pixel_ops::FillRect(target, region.x, region.y, region.width, region.height, camera.BackgroundColor());
    }
    SceneRasterizer::Draw(camera, target, region, replacement, tag);
}

}  // namespace

RenderSystem& RenderSystem::Of(Engine& engine) {
    if (RenderSystem* system = engine.GetSystem<RenderSystem>()) return *system;
    return engine.AddSystem<RenderSystem>(engine);
}

void RenderSystem::OnRender() {
    SetBuiltinGlobals();
    PrepareScreen();
    // By depth, equal depths in creation order; the list is kept from frame to frame.
    cameras_.clear();
    engine_.ForEachComponent<Camera>([this](Camera& camera) {
        if (camera.IsActiveAndEnabled() && TargetOf(camera)) cameras_.push_back(&camera);
    });
    // Creation order has to survive among equal depths, because later cameras draw over earlier
    // ones: cameras A, B, C with depths 1, 0, 1 draw as B, A, C.
    StableSort(cameras_, sortScratch_, [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    screenCameras_ = 0;
    for (Camera* camera : cameras_) {
        if (!camera->TargetTexture()) ++screenCameras_;
        RenderCamera(*camera, nullptr, "");
    }
}

void RenderSystem::OnFrameEnd() { pool_.EndFrame(engine_.GetClock().FrameCount()); }

void RenderSystem::SetBuiltinGlobals() {
    // The ids are looked up on the first call and kept for later frames.
    static const int timeId = Shader::PropertyToId("_Time");
    static const int screenId = Shader::PropertyToId("_ScreenParams");
    const float t = engine_.GetClock().Time();
    // At t = 10 this gives (0.5, 10, 20, 30).
    globals_.SetVector(timeId, {t / 20, t, 2 * t, 3 * t});
    const Screen& screen = engine_.GetScreen();
    const float width = float(screen.Width());
    const float height = float(screen.Height());
    globals_.SetVector(screenId, {width, height, 1 + 1 / width, 1 + 1 / height});
}

void RenderSystem::PrepareScreen() {
    // Letting go of the image makes ScreenImage null and TargetOf skip cameras without a texture;
    // anyone still holding the pointer keeps the old picture.
    if (!screenDrawn_) {
        screen_.reset();
        return;
    }
    const Screen& screen = engine_.GetScreen();
    if (!screen_ || screen_->Width() != screen.Width() || screen_->Height() != screen.Height()) {
        screen_ = std::make_shared<RenderTexture>(screen.Width(), screen.Height(), 24, RenderTextureFormat::ARGB32, "Screen");
    }
    // Refilled each frame, so that parts no camera covers do not show the previous frame.
    screen_->Fill(Color::Black());
}

RenderTexture* RenderSystem::TargetOf(const Camera& camera) const {
    if (camera.TargetTexture()) return camera.TargetTexture().get();
    return screenDrawn_ ? screen_.get() : nullptr;
}

void RenderSystem::RenderCamera(Camera& camera, const Shader* replacement, const std::string& tag) {
    RenderTexture* target = TargetOf(camera);
    if (!target) return;
    // Hooks run before the region is measured and the effects are collected, so a hook can still
    // change the viewport or switch an effect on for this render. Post effects are hooks too and
    // get this call.
    for (CameraHook* hook : EnabledOn<CameraHook>(camera.Owner())) hook->OnPreRender(camera, *target);
    const DrawRegion region = RegionOf(camera, target->Width(), target->Height());
    if (region.width <= 0 || region.height <= 0) return;
    const std::vector<PostEffect*> effects = EnabledOn<PostEffect>(camera.Owner());
    if (effects.empty()) {
        DrawScene(camera, *target, region, replacement, tag);
        return;
    }
    // The scene needs the target's depth bits; the images between effects below ask for none.
    std::shared_ptr<RenderTexture> image = pool_.Get(region.width, region.height, target->DepthBits(), target->Format());
    DrawScene(camera, *image, {0, 0, region.width, region.height}, replacement, tag);
    for (PostEffect* effect : effects) {
        std::shared_ptr<RenderTexture> next = pool_.Get(region.width, region.height, 0, target->Format());
        effect->OnRenderImage(*image, *next);
        // Released only after the effect has read it, so this loop holds at most two temporaries
        // however many effects there are.
        pool_.Release(image);
        image = std::move(next);
    }
    pixel_ops::CopyInto(*image, *target, region.x, region.y);
    pool_.Release(image);
}

}  // namespace eng
