#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace eng {
class CanvasGroup;
class RectTransform;
class Scrollbar;
}  // namespace eng

namespace thimbra {

// Turns a vertical scroll view of level entries into a snapping carousel: after a drag it glides to the next
// or previous entry, reports the entry it settled on, and scales and fades the entries so that only the centred
// one and its two neighbours show. It sits on the scroll view, beside its ScrollRect.
//
// With n entries (the content's children, index 0 at the top) one entry is s = 1 / (n - 1) of the scrollbar
// (1 at the top); entry i sits at 1 - i·s, and a scrollbar value v stands at entry p = (1 - v) / s. A list of
// fewer than two entries has nowhere to glide: it stays idle.
class UILevelList : public eng::Component, public eng::DragHandler {
public:
    static constexpr float kGlideRate = 20;
    static constexpr float kArrived = 0.001f;

    // The scroll view's vertical scrollbar and content.
    void OnCreate() override;
    void OnBeginDrag(const eng::PointerEvent& event) override;
    void OnEndDrag(const eng::PointerEvent& event) override;
    // Glides to the entry (clamped to the list).
    void SetIndex(int index);
    // Forgets the cached entries; they are collected again on next use.
    void ClearCache();

    void OnFrame() override;

    eng::Event<int> onMoveComplete;

    // ----- fields, as the scripts see them -----
    std::vector<eng::Ref<eng::CanvasGroup>> _childCanvasGroupList;
    std::vector<eng::Ref<eng::RectTransform>> _childTransList;
    eng::Ref<eng::RectTransform> _content;
    bool _isDraging = false;
    eng::Ref<eng::Scrollbar> _scrollbar;
    float _targetValue = 0;

private:
    bool TakeScrollView();
    int EntryCount() const;
    void UpdateEntries();
    void CollectEntries();
};

}  // namespace thimbra
