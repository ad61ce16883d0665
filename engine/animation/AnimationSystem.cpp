#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (AnimationSystem* existing = engine.GetSystem<AnimationSystem>()) return *existing;
    return engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(animator); }

void AnimationSystem::OnAfterRoutines() {
    const float deltaTime = Engine::Get().GetClock().DeltaTime();
    // By index: an event receiver may create animators, which are appended and stepped from the next frame.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].Get();
        if (animator && animator->IsActiveAndEnabled()) animator->Advance(deltaTime);
    }
    std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
}

}  // namespace eng
