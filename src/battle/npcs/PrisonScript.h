#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/battle/AttachPaths.h"

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

namespace thimbra {

// A cage that opens: its door obstacle (an object with a nav obstacle, "doorObstacle" in templates, a path
// below the cage) closes the nav mesh until Open plays "Open" and hides it.
class PrisonScript : public eng::Component {
public:
    eng::Ref<eng::SceneObject> doorObstacle;

    void Open();

    eng::Animator* Anim() const;

    void SetAttachPath(const std::string& field, std::string path) { paths_.Set(field, std::move(path)); }

    void OnCreate() override;

private:
    AttachPaths paths_;
    eng::Ref<eng::Animator> animator_;
};

}  // namespace thimbra
