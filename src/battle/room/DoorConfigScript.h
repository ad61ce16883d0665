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

// The visual parts of a door, for the scripts to play and show: its animator and the effects of a monster
// room, an event room, a boss room and a cleared room. In templates each is a path below the door
// ("animator" names the object that carries the animator), resolved when the door is created.
class DoorConfigScript : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::SceneObject> monsterEffect;
    eng::Ref<eng::SceneObject> eventEffect;
    eng::Ref<eng::SceneObject> bossEffect;
    eng::Ref<eng::SceneObject> clearEffect;

    void SetAttachPath(const std::string& field, std::string path) { paths_.Set(field, std::move(path)); }

    void OnCreate() override;

private:
    AttachPaths paths_;
};

}  // namespace thimbra
