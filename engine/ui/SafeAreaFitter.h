#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace eng {

// Keeps its rectangle on the device's safe area (the screen without notches and rounded corners): its
// anchors are the safe area's corners as fractions of the screen, with no offsets, so that inside a parent
// that covers the screen (a root screen-space canvas) it covers exactly the safe area. Fitted at creation and
// again in the frame step after the screen or its safe area changed.
class SafeAreaFitter : public Component {
public:
    void Fit();

    void OnCreate() override { Fit(); }
    void OnFrame() override;

private:
    Rect fittedArea_;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

}  // namespace eng
