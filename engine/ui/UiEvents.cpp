/*
 * Delivers drag events to the components of an object that derive from DragHandler. A caller picks
 * the receiver once with FindDragTarget and passes it to BeginDrag, Drag and EndDrag; no state is
 * kept here between those calls.
 */
#include "engine/ui/UiEvents.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {

std::vector<DragHandler*> HandlersOf(const SceneObject& object) {
    std::vector<DragHandler*> handlers;
    for (const auto& component : object.Components()) {
        if (component->IsDestroying() || !component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<DragHandler*>(component.get())) handlers.push_back(handler);
    }
    return handlers;
}

// The handlers are collected first: one may add or remove components while it runs.
template <class Call>
bool Send(SceneObject& target, Call call) {
    const std::vector<DragHandler*> handlers = HandlersOf(target);
    for (DragHandler* handler : handlers) call(*handler);
    // True means that a handler was called, not that it did anything with the event.
    return !handlers.empty();
}

}  // namespace

SceneObject* UiEvents::FindDragTarget(SceneObject& pressed) {
    // The climb starts at the pressed object itself, so its own handler wins over a parent's. An
    // object whose handlers are all disabled is passed over.
    for (Transform* at = &pressed.GetTransform(); at; at = at->Parent()) {
        if (!HandlersOf(at->Owner()).empty()) return &at->Owner();
    }
    return nullptr;
}

bool UiEvents::BeginDrag(SceneObject& target, const PointerEvent& event) {
    return Send(target, [&event](DragHandler& handler) { handler.OnBeginDrag(event); });
}

bool UiEvents::Drag(SceneObject& target, const PointerEvent& event) {
    return Send(target, [&event](DragHandler& handler) { handler.OnDrag(event); });
}

bool UiEvents::EndDrag(SceneObject& target, const PointerEvent& event) {
    return Send(target, [&event](DragHandler& handler) { handler.OnEndDrag(event); });
}

}  // namespace eng
