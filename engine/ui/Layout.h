#pragma once

#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;

// The sizes the layout works with, per axis (0 horizontal, 1 vertical), and the immediate rebuild.
// An element's minimum and preferred sizes come, first to last, from: its enabled LayoutElement's value
// when set; its layout group (what its children need); its text (a text needs no minimum; it prefers its
// measured size); else its own rectangle's size.
class Layout {
public:
    static float MinSize(const RectTransform& rect, int axis);
    static float PreferredSize(const RectTransform& rect, int axis);
    static Vector2 MinSize(const RectTransform& rect) { return {MinSize(rect, 0), MinSize(rect, 1)}; }
    static Vector2 PreferredSize(const RectTransform& rect) { return {PreferredSize(rect, 0), PreferredSize(rect, 1)}; }

    // Lays out the active subtree now, children before their parents: every layout group places its children
    // (fitting its own size first, when it has a ContentSizeFitter), and every other fitter sizes its object.
    // The frame's late steps do the same one frame at a time; this is for code that measures right away.
    static void RebuildImmediate(RectTransform& root);
};

}  // namespace eng
