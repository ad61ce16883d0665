/*
 * Stretches its object's rectangle over the screen's safe area, and does so again on a frame where
 * the area or the screen size differs from the last fit.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void SafeAreaFitter::Fit() {
    const Screen& screen = Engine::Get().GetScreen();
    fittedArea_ = screen.SafeArea();
    fittedWidth_ = screen.Width();
    fittedHeight_ = screen.Height();
    const Vector2 size{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    RectTransform& rect = RectTransform::Of(Owner());
    // On a screen 2000 high with a safe area from 100 to 1900, the anchors are 0.05 and 0.95. They
    // are fractions of the parent, so the result matches the safe area only under a parent that
    // covers the screen.
    rect.SetAnchorMin({fittedArea_.XMin() / size.x, fittedArea_.YMin() / size.y});
    rect.SetAnchorMax({fittedArea_.XMax() / size.x, fittedArea_.YMax() / size.y});
    rect.SetSizeDelta(Vector2::Zero());
    rect.SetAnchoredPosition(Vector2::Zero());
}

void SafeAreaFitter::OnFrame() {
    const Screen& screen = Engine::Get().GetScreen();
    if (screen.SafeArea() != fittedArea_ || screen.Width() != fittedWidth_ || screen.Height() != fittedHeight_) Fit();
}

}  // namespace eng
