/*
 * Measures elements for the layout and lays out a subtree on demand. A size query can run down
 * through nested groups: a group measures its children, and for the axes it controls it asks
 * Layout for their sizes again. The rebuild goes depth first and leaves the placing to the groups
 * and the sizing to the fitters.
 */
#include "engine/ui/Layout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

enum class Kind { Min, Preferred };

const LayoutGroup* EnabledGroup(const SceneObject& object) {
    const LayoutGroup* group = object.GetComponent<LayoutGroup>();
    return group && group->Enabled() ? group : nullptr;
}

// Leaves `size` untouched when it returns false. An enabled MeshText wins over a Text on the same
// object.
bool TextSize(const SceneObject& object, Vector2& size) {
    if (const MeshText* text = object.GetComponent<MeshText>(); text && text->Enabled()) {
        size = text->PreferredSize();
        return true;
    }
    if (const Text* text = object.GetComponent<Text>(); text && text->Enabled()) {
        size = text->PreferredSize();
        return true;
    }
    return false;
}

float SizeOf(const RectTransform& rect, int axis, Kind kind) {
    const SceneObject& object = rect.Owner();
    if (const LayoutElement* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        const float value = kind == Kind::Min ? element->Min(axis) : element->Preferred(axis);
        // Zero counts as set: a minWidth of 0 ends the search here, while -1 goes on to the group.
        if (value >= 0) return value;
    }
    if (const LayoutGroup* group = EnabledGroup(object)) {
        return (kind == Kind::Min ? group->MinSize() : group->PreferredSize())[axis];
    }
    if (Vector2 text; TextSize(object, text)) return kind == Kind::Min ? 0.0f : text[axis];
    return rect.Size()[axis];
}

// Children go first because a group measures their sizes. An inactive child, or one without a
// RectTransform, is passed over with everything below it.
void RebuildTree(RectTransform& rect) {
    for (Transform* child : rect.GetTransform().Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        if (RectTransform* childRect = child->Owner().GetComponent<RectTransform>()) RebuildTree(*childRect);
    }
    SceneObject& object = rect.Owner();
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        // Rebuild already runs an enabled fitter, so the fitter gets its own call only without an
        // enabled group.
        group->Rebuild();
    } else if (ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) {
        fitter->Fit();
    }
}

}  // namespace

float Layout::MinSize(const RectTransform& rect, int axis) { return SizeOf(rect, axis, Kind::Min); }

float Layout::PreferredSize(const RectTransform& rect, int axis) { return SizeOf(rect, axis, Kind::Preferred); }

void Layout::RebuildImmediate(RectTransform& root) { RebuildTree(root); }

}  // namespace eng
