/*
 * Turns fed finger events into touches, taps and Tappable calls. Press, MoveTo, Release and Cancel
 * just queue; the touches change when OnFrameBegin takes the queue, so they hold still for the
 * rest of the frame. A touch lives from its press to the frame after the one that shows its end,
 * and remembers the collider it was pressed on so that the release can be compared with it.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Tappable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace eng {

InputSystem::InputSystem(const Clock& clock) : clock_(clock) {}

InputSystem& InputSystem::Of(Engine& engine) {
    if (InputSystem* system = engine.GetSystem<InputSystem>()) return *system;
    return engine.AddSystem<InputSystem>(engine.GetClock());
}

void InputSystem::Press(int fingerId, Vector2 screenPosition) { fed_.push_back({Feed::Press, fingerId, screenPosition}); }
void InputSystem::MoveTo(int fingerId, Vector2 screenPosition) { fed_.push_back({Feed::Move, fingerId, screenPosition}); }
void InputSystem::Release(int fingerId) { fed_.push_back({Feed::Release, fingerId, {}}); }
void InputSystem::Cancel(int fingerId) { fed_.push_back({Feed::Cancel, fingerId, {}}); }

// The pointer leads into touches_, so use it before a touch is added or erased.
Touch* InputSystem::Find(int fingerId) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return found == touches_.end() ? nullptr : &*found;
}

const Touch* InputSystem::FindTouch(int fingerId) const { return const_cast<InputSystem*>(this)->Find(fingerId); }

bool InputSystem::ColliderAt(const Camera& camera, Vector2 screenPoint, int layerMask, PhysicsHit& hit) {
    const CameraRay ray = camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    const float reach = camera.FarClipPlane() - camera.NearClipPlane();
    // Written as a negation so that a NaN reach is refused along with zero and negative ones.
    if (!(reach > 0)) return false;
    return PhysicsWorld::Of(Engine::Get()).Raycast(ray.origin, ray.direction, reach, QueryFilter(layerMask), &hit);
}

Ref<Collider> InputSystem::ColliderUnder(Vector2 screenPoint) const {
    const Camera* camera = tapCamera_ ? tapCamera_.Get() : Camera::Main();
    PhysicsHit hit;
    if (!camera || !ColliderAt(*camera, screenPoint, settings_.tapLayerMask, hit)) return nullptr;
    return hit.collider;
}

void InputSystem::OnFrameBegin() {
    AgeTouches();
    taps_.clear();
    // This must follow AgeTouches: no touch is in Began any more, so End sets the phase at once
    // instead of adding to the list being walked.
    for (const auto& [fingerId, phase] : endNextFrame_) {
        if (Touch* touch = Find(fingerId)) End(*touch, phase);
    }
    endNextFrame_.clear();
    // Swapped out, so that a tap handler may feed more input: that waits for the next frame.
    std::swap(fed_, taking_);
    // The hook gets the whole batch before the first event is applied.
    if (feedHook_) feedHook_->Taking(taking_);
    for (const FedEvent& event : taking_) Apply(event);
    taking_.clear();
    // Recognition waits until the batch is applied, so handlers see every finger's state for this
    // frame. Canceled touches make no tap.
    for (const Touch& touch : touches_) {
        if (touch.phase == TouchPhase::Ended) Recognise(touch);
    }
}

// Last frame's ended touches go; the others are held still until something moves them.
void InputSystem::AgeTouches() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        touch.dragBegan = false;
    }
}

void InputSystem::Apply(const FedEvent& event) {
    Touch* touch = Find(event.fingerId);
    const bool ending = touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
    const bool endsNextFrame = std::any_of(endNextFrame_.begin(), endNextFrame_.end(),
                                           [&](const auto& entry) { return entry.first == event.fingerId; });
    // Events for such a finger are dropped, not queued again.
    if (ending || endsNextFrame) return;  // the finger comes back from the next frame on
    switch (event.kind) {
        case Feed::Press:
            if (!touch) {
                Begin(event.fingerId, event.position);
                return;
            }
            [[fallthrough]];  // a press of a finger already down moves it
        case Feed::Move:
            if (!touch) return;
            // Moves within a frame add up: from x 100 to 110 and then 125 gives a delta of 25.
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            // A touch that moves in the frame of its press stays Began, or readers would miss the
            // press.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            // Measured from the start point and never reset, so a finger that wanders off and
            // returns still counts as dragging. dragBegan lasts for one frame.
            if (!touch->dragging && Distance(touch->position, touch->startPosition) > settings_.dragThreshold) {
                touch->dragging = touch->dragBegan = true;
            }
            return;
        case Feed::Release:
        case Feed::Cancel:
            if (!touch) return;
            End(*touch, event.kind == Feed::Release ? TouchPhase::Ended : TouchPhase::Canceled);
            return;
    }
}

void InputSystem::Begin(int fingerId, Vector2 position) {
    Touch touch;
    touch.fingerId = fingerId;
    touch.position = touch.startPosition = position;
    touch.startTime = clock_.UnscaledTime();
    const bool leftToInterface = settings_.uiCompatibility && IsOverInterface(position);
    // A press left to the interface has no collider, so it can't reach a Tappable, though it may
    // still be listed as a tap.
    touch.pressedCollider = leftToInterface ? nullptr : ColliderUnder(position);
    touches_.push_back(touch);
}

void InputSystem::End(Touch& touch, TouchPhase phase) {
    // A press and release in the same frame would skip Began, so the end is put off by a frame:
    // the touch shows as Began now and as Ended or Canceled in the next.
    if (touch.phase == TouchPhase::Began) {
        endNextFrame_.emplace_back(touch.fingerId, phase);
        return;
    }
    touch.phase = phase;
}

void InputSystem::Recognise(const Touch& touch) {
    const Ref<Collider> released = touch.pressedCollider ? ColliderUnder(touch.position) : nullptr;
    const bool onPressed = released && released == touch.pressedCollider;
    const float duration = clock_.UnscaledTime() - touch.startTime;
    // The time limit is inclusive. A tap that slid off its collider is still listed, with no
    // collider.
    if (!touch.dragging && duration <= settings_.tapMaxSeconds) {
        taps_.push_back({touch.fingerId, touch.position, duration, onPressed ? released : nullptr});
    }
    // Tappables need the release to be on the pressed collider; the drag and time limits above
    // apply to the tap list alone.
    if (!onPressed) return;
    // By ref: a handler may destroy the object or switch its other tappables off.
    std::vector<Ref<Tappable>> receivers;
    for (Tappable* tappable : released->Owner().GetComponents<Tappable>()) receivers.emplace_back(tappable);
    for (const Ref<Tappable>& receiver : receivers) {
        // Checked right before each call, since an earlier handler may have changed this receiver.
        if (receiver && receiver->IsActiveAndEnabled()) receiver->onTap.Invoke(touch);
    }
}

}  // namespace eng
