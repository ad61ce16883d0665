/*
 * Lights the dot of the current page of a scroll view. OnCreate finds the view and its content,
 * subscribes to the scroll event and collects the dots; each event then recomputes the page count
 * and the current page from the widths. The three dot lists share one index. Script patches can
 * replace Dispose and the scroll step.
 */
#include "src/ui/Pagination.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/base/GameObjectTool.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchDispose("Pagination", "Dispose");
const eng::bind::PatchSlot kPatchOnValueChanged("Pagination", "OnValueChanged");

void SetShown(const eng::Ref<eng::SceneObject>& object, bool show) {
    if (object) object->SetActive(show);
}

eng::RectTransform* RectAt(eng::SceneObject& from, const std::string& path) {
    if (path.empty()) return nullptr;
    eng::SceneObject* found = GameObjectTool::Find(&from, path);
    return found ? found->GetComponent<eng::RectTransform>() : nullptr;
}

}  // namespace

void Pagination::ResolveSettings() {
    // A reference that is already set is kept; the path is only used for an empty one.
    if (!scrollViewRectTransform) scrollViewRectTransform = RectAt(Owner(), scrollViewPath_);
    if (!scrollViewContent) scrollViewContent = RectAt(Owner(), contentPath_);
}

void Pagination::OnCreate() {
    ResolveSettings();
    if (!scrollViewRectTransform || !scrollViewContent) return;
    if (eng::ScrollRect* scroll = scrollViewRectTransform->GetComponent<eng::ScrollRect>()) {
        // The handler tests its Ref first, as the scroll view may raise the event after this
        // component is gone.
        listener_ = scroll->onValueChanged.AddListener([self = eng::Ref<Pagination>(this)](eng::Vector2 position) {
            if (self) self->OnValueChanged(position);
        });
        listened_ = scroll;
    }
    eng::SceneObject* dots = GameObjectTool::Find(&Owner(), kDotsPath);
    if (!dots) return;
    for (eng::Transform* child : dots->GetTransform().Children()) {
        eng::SceneObject& dot = child->Owner();
        dot.SetActive(false);
        _items.emplace_back(&dot);
        // A missing "light" or "gray" child still gets an empty entry, which keeps the lists the
        // same length; SetShown skips it.
        _itemLights.emplace_back(GameObjectTool::Find(&dot, "light"));
        _itemGrays.emplace_back(GameObjectTool::Find(&dot, "gray"));
    }
}

void Pagination::StopListening() {
    // Clearing both members makes a second call harmless, as when OnDestroy follows Dispose.
    if (eng::ScrollRect* scroll = listened_.Get()) scroll->onValueChanged.RemoveListener(listener_);
    listened_ = nullptr;
    listener_ = 0;
}

void Pagination::Dispose() {
    if (kPatchDispose.Run(this)) return;
    StopListening();
    scrollViewRectTransform = nullptr;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        SetShown(_items[i], true);
        SetShown(_itemLights[i], true);
        SetShown(_itemGrays[i], true);
    }
    _items.clear();
    _itemLights.clear();
    _itemGrays.clear();
    scrollViewContent = nullptr;
}

float Pagination::ContentWidth() const {
    // The caller must have checked that scrollViewContent is set.
    eng::RectTransform& content = *scrollViewContent;
    eng::Layout::RebuildImmediate(content);
    const eng::ContentSizeFitter* fitter = content.GetComponent<eng::ContentSizeFitter>();
    const bool minimum = fitter && fitter->HorizontalFit() == eng::ContentSizeFitter::FitMode::MinSize;
    return minimum ? eng::Layout::MinSize(content, 0) : eng::Layout::PreferredSize(content, 0);
}

void Pagination::OnValueChanged(eng::Vector2 position) {
    if (kPatchOnValueChanged.Run(this, position)) return;
    if (!scrollViewRectTransform || !scrollViewContent) return;
    const float view = scrollViewRectTransform->Size().x;
    // Written as a negation so that NaN is turned away along with zero and negative widths, before
    // the divisions.
    if (!(view > 0)) return;
    const float content = ContentWidth();
    const int pages = int(std::ceil(content / view));
    // With content 2500 and view 1000 there are 3 pages. Position 0.5 gives ceil(1.25) = 2, so
    // index 1 is lit; position 0 gives 0, and the max below keeps the index at 0 instead of -1.
    const int page = int(std::ceil(content * position.x / view));
    const int current = std::max(page - 1, 0);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const int index = int(i);
        SetShown(_items[i], index < pages);
        SetShown(_itemLights[i], index == current);
        SetShown(_itemGrays[i], index != current);
    }
}

}  // namespace thimbra
