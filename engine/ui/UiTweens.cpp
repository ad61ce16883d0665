/*
 * Builds tweens that drive one property of an interface component. Three builders hand Tweens a
 * getter and a setter, so the start can come from the component's current value; the counting one
 * takes both ends from its caller. Each chains SetTarget last and returns the resulting tween.
 */
#include "engine/ui/UiTweens.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// The setters hold plain pointers: a tween tied to its component ends before the component goes.
Tween UiTweens::Fill(Image& image, float end, float duration, Ease ease) {
    Image* target = &image;
    return Tweens::FloatTo([target] { return target->FillAmount(); },
                           [target](float value) { target->SetFillAmount(value); }, end, duration, ease)
        .SetTarget(image);
}

Tween UiTweens::AnchorPos(RectTransform& rect, Vector2 end, float duration, Ease ease) {
    RectTransform* target = &rect;
    return Tweens::Vector2To([target] { return target->AnchoredPosition(); },
                             [target](Vector2 value) { target->SetAnchoredPosition(value); }, end, duration, ease)
        .SetTarget(rect);
}

Tween UiTweens::Fade(CanvasGroup& group, float end, float duration, Ease ease) {
    CanvasGroup* target = &group;
    return Tweens::FloatTo([target] { return target->Alpha(); }, [target](float value) { target->SetAlpha(value); },
                           end, duration, ease)
        .SetTarget(group);
}

Tween UiTweens::Count(MeshText& text, int start, int end, float duration, Ease ease) {
    MeshText* target = &text;
    // There is no getter here: the count begins at start, whatever the text shows at that moment,
    // and each write replaces the whole text.
    return Tweens::CountTo(start, end, duration, [target](int value) { target->SetText(std::to_string(value)); }, ease)
        .SetTarget(text);
}

}  // namespace eng
