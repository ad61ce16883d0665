/*
 * Drives a scroll view through its scrollbar value. The end of a drag or SetIndex chooses a target
 * value, and OnFrame glides towards it, reports the arrival and refreshes the look of the entries.
 * A _targetValue of zero or more is a glide in progress and -1 means none, so a new drag cancels
 * the glide by writing -1.
 */
#include "src/ui/UILevelList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace thimbra {

namespace {

// The integer nearest to x, halves to the even one.
int Nearest(float x) { return int(std::nearbyint(x)); }

}  // namespace

void UILevelList::OnCreate() { TakeScrollView(); }

// A template may resolve the scroll view's parts only once they all exist: taken again while missing.
bool UILevelList::TakeScrollView() {
    if (_scrollbar && _content) return true;
    const eng::ScrollRect* scroll = GetComponent<eng::ScrollRect>();
    if (!scroll) return false;
    _scrollbar = scroll->VerticalScrollbar();
    _content = scroll->Content();
    return _scrollbar && _content;
}

int UILevelList::EntryCount() const { return _content ? int(_content->GetTransform().ChildCount()) : 0; }

void UILevelList::OnBeginDrag(const eng::PointerEvent&) {
    _isDraging = true;
    _targetValue = -1;
}

void UILevelList::OnEndDrag(const eng::PointerEvent& event) {
    _isDraging = false;
    const int count = EntryCount();
    if (!TakeScrollView() || count < 2) return;
    const float step = 1.0f / float(count - 1);
    const float entry = (1 - _scrollbar->Value()) / step;
    // A finger that moved up (released above where it pressed) goes on to the next entry down the list.
    const bool up = event.pressPosition.y - event.position.y < 0;
    // With 5 entries the step is 0.25, and a scrollbar value of 0.6 stands at entry 1.6. Moving up
    // picks entry 2 and a target of 0.5; otherwise entry 1 and 0.75.
    const float target = up ? std::ceil(entry) : std::floor(entry);
    _targetValue = std::max(0.0f, 1 - step * target);
}

void UILevelList::SetIndex(int index) {
    const int count = EntryCount();
    // Until the content is found the count is 0, so an index set that early is dropped.
    if (count < 2) {
        _targetValue = -1;
        return;
    }
    // With 5 entries, index 1 gives 0.75, and index 9 gives -1.25, clamped to 0, the last entry.
    _targetValue = eng::Clamp01(1 - float(index) / float(count - 1));
}

void UILevelList::ClearCache() {
    _childCanvasGroupList.clear();
    _childTransList.clear();
}

void UILevelList::OnFrame() {
    if (!TakeScrollView()) return;
    if (_targetValue >= 0) {
        if (EntryCount() < 2) {
            _targetValue = -1;
            return;
        }
        const float dt = eng::Engine::Get().GetClock().DeltaTime();
        // A frame of 0.01 s covers 0.01 * 20 = 0.2 of the remaining distance. The steps shrink
        // near the end, which is why kArrived decides when to snap.
        _scrollbar->SetValue(eng::Lerp(_scrollbar->Value(), _targetValue, dt * kGlideRate));
        if (std::fabs(_scrollbar->Value() - _targetValue) < kArrived) {
            _scrollbar->SetValue(_targetValue);
            // Cleared before the event, so a listener may call SetIndex and start the next glide.
            _targetValue = -1;
            const float step = 1.0f / float(EntryCount() - 1);
            onMoveComplete.Invoke(Nearest((1 - _scrollbar->Value()) / step));
        }
        UpdateEntries();
    } else if (_isDraging) {
        UpdateEntries();
    }
}

void UILevelList::CollectEntries() {
    ClearCache();
    for (eng::Transform* child : _content->GetTransform().Children()) {
        _childTransList.emplace_back(&eng::RectTransform::Of(child->Owner()));
        // A child without a canvas group still takes a slot, which keeps both lists on the same
        // index.
        _childCanvasGroupList.emplace_back(child->Owner().GetComponent<eng::CanvasGroup>());
    }
}

void UILevelList::UpdateEntries() {
    if (!_content || !_scrollbar) return;
    // The cache refills by itself only when the content has grown. Code that removes or swaps
    // entries must call ClearCache.
    if (_childTransList.size() < _content->GetTransform().ChildCount()) CollectEntries();
    const int count = int(_childTransList.size());
    if (count < 2) return;
    const float step = 1.0f / float(count - 1);
    const float value = _scrollbar->Value();
    const int centred = Nearest((1 - value) / step);
    // With 5 entries and a value of 0.7, entry 1 is centred and away is 0.05 / 0.25 = 0.2. Entry 1
    // then gets 0.8 and entries 0 and 2 get 0.2; at rest these become 1 and 0.
    const float away = std::fabs((value - (1 - step * float(centred))) / step);
    for (int i = 0; i < count; ++i) {
        const eng::Ref<eng::CanvasGroup>& group = _childCanvasGroupList[std::size_t(i)];
        const eng::Ref<eng::RectTransform>& entry = _childTransList[std::size_t(i)];
        const int distance = std::abs(i - centred);
        if (distance >= 2) {
            if (group) group->SetAlpha(0);
            continue;
        }
        const float shown = distance == 0 ? 1 - away : away;
        if (group) group->SetAlpha(shown);
        if (entry) entry->GetTransform().SetLocalScale({shown, shown, shown});
    }
}

}  // namespace thimbra
