/*
 * Keeps a cage's door obstacle active until Open, which triggers the animation and deactivates the
 * obstacle in the same call, without waiting for the clip.
 */
#include "src/battle/npcs/PrisonScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace thimbra {

void PrisonScript::OnCreate() {
    paths_.Resolve(GetTransform(), [this](const std::string& field, eng::SceneObject* part) {
        if (field == "doorObstacle") doorObstacle = part;
    });
    // Activated here so that the cage starts closed even if the template had the obstacle
    // inactive.
    if (eng::SceneObject* obstacle = doorObstacle.Get()) obstacle->SetActive(true);
    animator_ = GetComponent<eng::Animator>();
}

void PrisonScript::Open() {
    if (eng::Animator* animator = animator_.Get()) animator->SetTrigger("Open");
    if (eng::SceneObject* obstacle = doorObstacle.Get()) obstacle->SetActive(false);
}

eng::Animator* PrisonScript::Anim() const { return animator_.Get(); }

}  // namespace thimbra
