/*
 * Limits a camera to the centred strip on wide screens and blackens the rest. OnCreate decides
 * once, and adapted_ tells OnPreRender whether to clear.
 */
#include "src/render/CameraAdapt.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "src/render/Adapt.h"

namespace thimbra {

void CameraAdapt::OnCreate() {
    if (!Adapt::WidthBlackAdapt()) return;
    eng::Camera* camera = GetComponent<eng::Camera>();
    if (!camera) return;
    camera->SetViewportRect(Adapt::BarredViewport());
    adapted_ = true;
}

void CameraAdapt::OnPreRender(eng::Camera&, eng::RenderTexture& target) {
    if (adapted_) eng::Graphics::ClearRenderTarget(target, eng::Color::Black());
}

}  // namespace thimbra
