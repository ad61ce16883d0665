/*
 * Turns the input system's touches into button clicks and drag events. Each finger gets an entry
 * when its touch begins, holding the element under it; later touches with the same id look that
 * entry up, and it is removed when the touch ends or is cancelled. A press becomes a drag once a
 * drag target is found, and from then on it can no longer click.
 */
#include "engine/ui/InterfaceInput.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiSpace.h"

namespace eng {

namespace {

Button* ButtonAbove(SceneObject& element) {
    for (Transform* at = &element.GetTransform(); at; at = at->Parent()) {
        // An inactive or disabled button is passed over and the search goes on upwards, so a
        // button further up can take the press.
        if (Button* button = at->Owner().GetComponent<Button>(); button && button->IsActiveAndEnabled()) return button;
    }
    return nullptr;
}

}  // namespace

void InterfaceInput::OnEnable() {
    InputSystem::Of(Engine::Get()).SetInterfaceHitTest(
        [](Vector2 point) { return UiRaycast::ElementAt(Engine::Get(), point) != nullptr; });
}

void InterfaceInput::OnDisable() {
    InputSystem::Of(Engine::Get()).SetInterfaceHitTest(nullptr);
    // Touches still down are forgotten; OnFrame skips them until their finger begins a new touch.
    fingers_.clear();
}

// The pointer leads into the vector, so it holds only until an entry is added or erased.
InterfaceInput::Finger* InterfaceInput::Find(int fingerId) {
    auto found = std::find_if(fingers_.begin(), fingers_.end(), [fingerId](const Finger& f) { return f.fingerId == fingerId; });
    return found == fingers_.end() ? nullptr : &*found;
}

void InterfaceInput::Release(Finger& finger, const PointerEvent& event, bool clicks) {
    if (finger.dragging) {
        if (SceneObject* target = finger.dragTarget.Get()) UiEvents::EndDrag(*target, event);
        return;
    }
    SceneObject* pressed = finger.pressed.Get();
    if (!clicks || !pressed) return;
    // A click needs the release on the pressed element, or on one inside it.
    SceneObject* released = UiRaycast::ElementAt(Engine::Get(), event.position);
    if (!released || !released->GetTransform().IsChildOf(pressed->GetTransform())) return;
    if (Button* button = ButtonAbove(*pressed)) button->Click();
}

void InterfaceInput::OnFrame() {
    Engine& engine = Engine::Get();
    for (const Touch& touch : InputSystem::Of(engine).Touches()) {
        if (touch.phase == TouchPhase::Began) {
            // An entry is made even when nothing was hit; `pressed` is then null and the release
            // does nothing.
            fingers_.push_back({touch.fingerId, UiRaycast::ElementAt(engine, touch.position), nullptr, touch.position, false});
        }
        Finger* finger = Find(touch.fingerId);
        if (!finger) continue;
        SceneObject* pressed = finger->pressed.Get();
        // The movement is measured before lastPosition is updated below: from (10, 10) to (14, 10)
        // it is (4, 0).
        const PointerEvent event{touch.fingerId, touch.position, touch.startPosition, touch.position - finger->lastPosition,
                                 pressed ? UiSpace::CameraOf(*pressed) : nullptr};
        finger->lastPosition = touch.position;
        if (touch.dragBegan && pressed && !finger->dragging) {
            finger->dragTarget = UiEvents::FindDragTarget(*pressed);
            // Without a drag target the finger stays a plain press and can still click on release.
            finger->dragging = finger->dragTarget != nullptr;
            if (finger->dragging) UiEvents::BeginDrag(*finger->dragTarget, event);
        }
        if (finger->dragging && touch.phase == TouchPhase::Moved) {
            // The target is looked up again for each event, as it may have been destroyed since
            // the drag began.
            if (SceneObject* target = finger->dragTarget.Get()) UiEvents::Drag(*target, event);
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Release(*finger, event, touch.phase == TouchPhase::Ended);
            // Erased last, because Release still works on the entry `finger` points to.
            std::erase_if(fingers_, [&touch](const Finger& f) { return f.fingerId == touch.fingerId; });
        }
    }
}

}  // namespace eng
