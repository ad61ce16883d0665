#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class Animator;
class Collider;
class NavAgent;
}  // namespace eng

namespace thimbra {

// An NPC that walks along the nav mesh to a point and, when it touches a door (an object with a DoorScript)
// on the way, leaves the mesh and walks on through it: two units past its target along the line from where
// it touched the door, in the time its speed takes, turning to face that point meanwhile. It raises
// onEnterDoor when that walk ends. A passage happens once per MoveTo. The animator gets "Walk" and "Jump".
class NpcMovableScript : public eng::Component {
public:
    // How far past the target the walk through a door goes.
    static constexpr float kBeyondDoor = 2;

    eng::Event<> onEnterDoor;

    void MoveTo(const eng::Vector3& position);
    // Switches the agent off and ends the walk.
    void Stop();
    void Jump();

    bool InMove() const { return inMove_; }
    bool InDoor() const { return inDoor_; }
    const eng::Vector3& TargetPosition() const { return target_; }
    eng::NavAgent* Agent() const;

    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(eng::Collider& other) override;

private:
    void WalkThroughDoor();

    eng::Ref<eng::Animator> animator_;
    eng::Ref<eng::NavAgent> agent_;
    eng::Vector3 target_;
    bool inDoor_ = false;
    bool inMove_ = false;
};

}  // namespace thimbra
