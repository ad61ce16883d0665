#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchFeed.h"
#include "engine/physics/PhysicsHit.h"

namespace eng {

class Camera;
class Clock;
class Engine;

struct TouchSettings {
    // Touches held longer than this are no taps.
    float tapMaxSeconds = 0.5f;
    // Pixels a touch may move from its press point and still be a tap rather than a drag.
    float dragThreshold = 10;
    // The layers a press or release ray can hit (all by default; triggers count).
    int tapLayerMask = -1;
    // Touches that go down over an interface element are left to the interface: they press no collider
    // (so they tap no Tappable). Needs the interface's hit test (SetInterfaceHitTest).
    bool uiCompatibility = false;
};

// The touches of this frame, and the taps they made. The host (from the device) and tests feed finger
// presses, moves and releases at any time; the system takes them in at the start of the next frame, in
// the order given, so that the whole frame (physics steps, frame steps, routines) sees the same touches.
// A press and a release fed between the same two frames still show as Began, then Ended a frame later.
//
// When a touch ends, it is a tap if it did not drag and was held at most tapMaxSeconds. A ray from the tap
// camera (the main camera unless one is set) through the press point and through the release point looks
// for colliders; when both meet the same collider, every enabled Tappable of that collider's object raises
// onTap (a press and release on the object, however long or far in between). Main thread only.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(const Clock& clock);

    // The engine's input system, added on first use.
    static InputSystem& Of(Engine& engine);

    // ----- feeding -----
    void Press(int fingerId, Vector2 screenPosition);
    void MoveTo(int fingerId, Vector2 screenPosition);
    void Release(int fingerId);
    void Cancel(int fingerId);

    // ----- this frame -----
    std::span<const Touch> Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    std::span<const Tap> Taps() const { return taps_; }

    // Null: none; the caller keeps it alive while installed.
    void SetFeedHook(TouchFeedHook* hook) { feedHook_ = hook; }

    const TouchSettings& Settings() const { return settings_; }
    void SetSettings(const TouchSettings& settings) { settings_ = settings; }
    // Null goes back to the main camera.
    void SetTapCamera(Camera* camera) { tapCamera_ = camera; }
    // Whether a screen point lies over an interface element, installed by the interface layer; empty: never.
    using InterfaceHitTest = std::function<bool(Vector2 screenPoint)>;
    void SetInterfaceHitTest(InterfaceHitTest test) { interfaceHitTest_ = std::move(test); }
    bool IsOverInterface(Vector2 screenPoint) const { return interfaceHitTest_ && interfaceHitTest_(screenPoint); }

    // The first collider on the camera's ray through the screen point, up to its far plane.
    static bool ColliderAt(const Camera& camera, Vector2 screenPoint, int layerMask, PhysicsHit& hit);

    void OnFrameBegin() override;

private:
    using Feed = TouchFeed::Kind;
    using FedEvent = TouchFeed;

    Touch* Find(int fingerId);
    void AgeTouches();
    void Apply(const FedEvent& event);
    void Begin(int fingerId, Vector2 position);
    void End(Touch& touch, TouchPhase phase);
    void Recognise(const Touch& touch);
    Ref<Collider> ColliderUnder(Vector2 screenPoint) const;

    const Clock& clock_;
    TouchSettings settings_;
    Ref<Camera> tapCamera_;
    InterfaceHitTest interfaceHitTest_;
    TouchFeedHook* feedHook_ = nullptr;
    std::vector<FedEvent> fed_, taking_;
    std::vector<Touch> touches_;
    std::vector<Tap> taps_;
    // Fingers lifted in the frame they went down: they end in the next frame, with these phases.
    std::vector<std::pair<int, TouchPhase>> endNextFrame_;
};

}  // namespace eng
