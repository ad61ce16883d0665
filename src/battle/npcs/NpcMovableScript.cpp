/*
 * Moves an NPC in two phases: the nav agent steers it until a door is touched, then tweens carry
 * it in a straight line. Two flags hold the state: MoveTo sets inMove_ and clears inDoor_, and the
 * first door contact sets inDoor_. The end of the door walk leaves both set; inMove_ stays true
 * until Stop.
 */
#include "src/battle/npcs/NpcMovableScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "src/battle/room/DoorScript.h"

namespace thimbra {

void NpcMovableScript::OnCreate() {
    animator_ = GetComponent<eng::Animator>();
    agent_ = GetComponent<eng::NavAgent>();
    // Keeps the agent from holding the object in place before the first MoveTo.
    if (eng::NavAgent* agent = agent_.Get()) agent->SetEnabled(false);
    inDoor_ = false;
    inMove_ = false;
}

void NpcMovableScript::MoveTo(const eng::Vector3& position) {
    target_ = position;
    if (eng::NavAgent* agent = agent_.Get()) {
        // OnCreate, Stop and a door walk leave the agent disabled, so it is enabled before it gets
        // a destination.
        agent->SetEnabled(true);
        agent->SetDestination(position);
        agent->SetStopped(false);
    }
    if (eng::Animator* animator = animator_.Get()) animator->SetTrigger("Walk");
    inDoor_ = false;
    inMove_ = true;
}

void NpcMovableScript::Stop() {
    if (eng::NavAgent* agent = agent_.Get()) agent->SetEnabled(false);
    inMove_ = false;
}

void NpcMovableScript::Jump() {
    if (eng::Animator* animator = animator_.Get()) animator->SetTrigger("Jump");
}

void NpcMovableScript::OnTriggerStay(eng::Collider& other) {
    // Contact is reported repeatedly while the colliders overlap; inDoor_ lets only the first
    // report start the walk.
    if (!inMove_ || inDoor_ || !other.Owner().GetComponent<DoorScript>()) return;
    inDoor_ = true;
    WalkThroughDoor();
}

// The agent is switched off rather than only stopped: a stopped agent still holds the object on its
// simulated position, which would undo the walk.
void NpcMovableScript::WalkThroughDoor() {
    eng::NavAgent* agent = agent_.Get();
    const float speed = agent ? agent->speed : 0;
    if (agent) agent->SetEnabled(false);
    eng::Transform& transform = GetTransform();
    const eng::Vector3 position = transform.Position();
    // From (0, 0, 0) with target (6, 0, 0), beyond is (8, 0, 0); at speed 4 the walk takes 2
    // seconds. Without an agent or a positive speed the time is 0, which also avoids dividing by
    // zero.
    const eng::Vector3 beyond = target_ + (target_ - position).Normalized() * kBeyondDoor;
    const float time = speed > 0 ? eng::Distance(beyond, position) / speed : 0;
    eng::Tweens::LookAt(transform, beyond, time);
    // The callback holds a Ref instead of this, because the NPC may be destroyed before the tween
    // completes.
    const eng::Ref<NpcMovableScript> self(this);
    eng::Tweens::Move(transform, beyond, time).OnComplete([self] {
        if (NpcMovableScript* npc = self.Get()) npc->onEnterDoor.Invoke();
    });
}

eng::NavAgent* NpcMovableScript::Agent() const { return agent_.Get(); }

}  // namespace thimbra
