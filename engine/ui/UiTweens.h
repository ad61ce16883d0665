#pragma once

#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class CanvasGroup;
class Image;
class MeshText;
class RectTransform;

// Tweens of interface values, each tied to the component it writes (it ends once that is destroyed, and
// Tweens::Kill(component) finds it). The start value is read when the tween starts.
class UiTweens {
public:
    static Tween Fill(Image& image, float end, float duration, Ease ease = kDefaultEase);
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration, Ease ease = kDefaultEase);
    static Tween Fade(CanvasGroup& group, float end, float duration, Ease ease = kDefaultEase);
    // Counts from `start` to `end`, writing the whole part (toward zero) of the running value as the text.
    static Tween Count(MeshText& text, int start, int end, float duration, Ease ease = kDefaultEase);
};

}  // namespace eng
