#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    Refresh();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->Owner().GetComponentInParent<Canvas>();
}

void Canvas::OnCreate() {
    created_ = true;
    Refresh();
}

void Canvas::OnFrame() {
    const Screen& screen = Engine::Get().GetScreen();
    if (screen.Width() != laidOutWidth_ || screen.Height() != laidOutHeight_) Refresh();
}

void Canvas::Refresh() {
    // Before its creation step a template may still be adding the canvas's RectTransform.
    if (!created_ || renderMode_ == RenderMode::WorldSpace || !IsRootCanvas()) return;
    const Screen& screen = Engine::Get().GetScreen();
    const Vector2 screenSize{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->ComputeScaleFactor(screenSize) : 1.0f;
    laidOutWidth_ = screen.Width();
    laidOutHeight_ = screen.Height();

    RectTransform& rect = RectTransform::Of(Owner());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(screenSize / scaleFactor_);
    Transform& transform = GetTransform();
    transform.SetPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
    transform.SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
}

}  // namespace eng
