/*
 * Finds the topmost interface element under a screen point. ElementAt gathers the active
 * screen-space root canvases, sorts them and searches from the top one down; LastHit walks each
 * canvas tree in drawing order, carrying the blocking state of the groups above.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

namespace eng {

namespace {

// Folds the object's enabled groups into the inherited state. If a parent has turned blocking off,
// a group with ignoreParentGroups and blocksRaycasts both on turns it back on for its subtree.
bool BlocksTouches(const SceneObject& object, bool blocking) {
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        blocking = group->IgnoreParentGroups() ? group->BlocksRaycasts() : blocking && group->BlocksRaycasts();
    }
    return blocking;
}

bool TakesTouch(const SceneObject& object) {
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled() && graphic->RaycastTarget()) return true;
    }
    return false;
}

// The last element hit in drawing order below `object`, or null.
SceneObject* LastHit(SceneObject& object, Vector2 screenPoint, const Camera* camera, bool blocking) {
    if (!object.ActiveInHierarchy()) return nullptr;
    blocking = BlocksTouches(object, blocking);
    SceneObject* hit = nullptr;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (blocking && rect && TakesTouch(object) && UiSpace::RectangleContainsScreenPoint(*rect, screenPoint, camera)) {
        hit = &object;
    }
    // Children are searched even when this object is missed or not blocking: they may lie outside
    // its rectangle or restore blocking. A later hit overwrites an earlier one.
    for (Transform* child : object.GetTransform().Children()) {
        if (SceneObject* above = LastHit(child->Owner(), screenPoint, camera, blocking)) hit = above;
    }
    return hit;
}

}  // namespace

SceneObject* UiRaycast::ElementAt(Engine& engine, Vector2 screenPoint) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.FindComponents<Canvas>()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas() &&
            canvas->GetRenderMode() != Canvas::RenderMode::WorldSpace) {
            roots.push_back(canvas);
        }
    }
    // In drawing order (sorting order, then creation), searched from the last drawn, which is on top.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    // With sorting orders 0, 5 and 5, the second canvas of order 5 is tried first.
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        if (SceneObject* hit = LastHit((*canvas)->Owner(), screenPoint, (*canvas)->DrawingCamera(), true)) return hit;
    }
    return nullptr;
}

}  // namespace eng
