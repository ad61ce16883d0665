#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace eng {

class Animator;
class Engine;

// Steps every animator once per frame, after the routines and before the late frame steps, in the order
// the animators were created. Added to the engine by the first animator that needs it.
class AnimationSystem : public EngineSystem {
public:
    // The engine's animation system, added when it has none yet.
    static AnimationSystem& Of(Engine& engine);

    void Add(Animator& animator);
    void OnAfterRoutines() override;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace eng
