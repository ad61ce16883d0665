#pragma once

namespace eng {

// A part of the engine that the frame loop steps besides the components (web requests, physics, tweens,
// rendering). Systems are owned by the engine and stepped in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // At the start of every frame, after the clock has advanced.
    virtual void OnFrameBegin() {}
    // In every physics step, after the components' physics steps.
    virtual void OnPhysicsStep() {}
    // After the routines have resumed and before the late frame steps (tweens advance here).
    virtual void OnAfterRoutines() {}
    // After the late frame steps (cameras draw, then their full-screen passes).
    virtual void OnRender() {}
    // After the end-of-frame routines, before deferred destruction.
    virtual void OnFrameEnd() {}
};

}  // namespace eng
