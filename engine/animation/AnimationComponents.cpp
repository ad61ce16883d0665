/*
 * Registers Animator by name in the component registry and routes its two fields through the
 * animator's setters.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace eng {

void RegisterAnimationComponents() {
    // Registering again replaces the entry with an equal one.
    ComponentRegistry::Instance()
        .Register<Animator>("Animator")
        .SharedField<AnimatorController>("controller",
                                         [](Animator& animator, std::shared_ptr<const AnimatorController> controller) {
                                             // Going through the setter also rebuilds the
                                             // parameter values and hooks to match the new
                                             // controller.
                                             animator.SetController(std::move(controller));
                                         })
        .Field<float>("speed", [](Animator& animator, float speed) { animator.SetSpeed(speed); });
}

}  // namespace eng
