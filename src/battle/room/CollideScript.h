#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class Collider;
}

namespace thimbra {

// A plain trigger that reports the player character (a collider on the Player layer) coming in and leaving.
class CollideScript : public eng::Component {
public:
    eng::Event<> onCollideMaster;
    eng::Event<> onCollideMasterExit;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};

}  // namespace thimbra
