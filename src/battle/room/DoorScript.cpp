/*
 * Turns the physics callbacks of a door's trigger into two events, limiting the standing one by
 * the engine clock.
 */
#include "src/battle/room/DoorScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "src/battle/Layer.h"

namespace thimbra {

void DoorScript::OnCreate() { collider_ = GetComponent<eng::Collider>(); }

void DoorScript::Init(bool enable) {
    Owner().SetLayer(Layer::IgnoreRaycast);
    // Looks again when no collider is held yet, so Init does not depend on OnCreate having found
    // one.
    if (!collider_) collider_ = GetComponent<eng::Collider>();
    if (eng::Collider* collider = collider_.Get()) {
        collider->SetTrigger(true);
        collider->SetEnabled(enable);
    }
}

void DoorScript::OnTriggerStay(eng::Collider& other) {
    if (other.Layer() != Layer::Player) return;
    const float now = eng::Engine::Get().GetClock().Time();
    // After a report at 10.0, one at 10.3 is dropped and one at 10.5 passes. Entering shares this
    // timer.
    if (now - lastTriggerTime_ < TriggerInterval) return;
    lastTriggerTime_ = now;
    onTrigger.Invoke();
}

void DoorScript::OnTriggerExit(eng::Collider& other) {
    if (other.Layer() == Layer::Player) onTriggerExit.Invoke();
}

eng::Collider* DoorScript::DoorCollider() const { return collider_.Get(); }

}  // namespace thimbra
