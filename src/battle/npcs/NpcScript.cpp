/*
 * Runs an interaction zone from a trigger collider. OnCreate finds the collider and leaves it off,
 * Init starts the interval and switches it on, and the trigger callbacks then raise the events.
 * Entering and staying share lastTriggerTime_, so they are limited together.
 */
#include "src/battle/npcs/NpcScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "src/base/Logger.h"
#include "src/battle/Layer.h"

namespace thimbra {

void NpcScript::OnCreate() {
    eng::Collider* zone = GetComponent<eng::BoxCollider>();
    if (!zone) zone = GetComponent<eng::SphereCollider>();
    if (!zone) {
        Logger::LogError("npc script " + Owner().Name() + " found no BoxCollider or SphereCollider");
        zone = GetComponent<eng::Collider>();
    }
    zone_ = zone;
    // Set before the paths are resolved, so that a plotNode path can replace this default.
    plotNode_ = &Owner();
    paths_.Resolve(GetTransform(), [this](const std::string& field, eng::SceneObject* part) { ResolvePart(field, part); });
    if (zone) {
        zone->SetTrigger(true);
        zone->SetEnabled(false);
    }
}

void NpcScript::ResolvePart(const std::string& field, eng::SceneObject* part) {
    // A null part clears Available, whereas a null plotNode keeps the NPC's own object.
    if (field == "Available") Available = part;
    if (field == "plotNode" && part) plotNode_ = part;
}

void NpcScript::Init() {
    // Starts the interval as if a report had just been made: after Init at 10.0, contact at 10.2
    // is ignored and contact at 10.5 reports.
    lastTriggerTime_ = eng::Engine::Get().GetClock().Time();
    Active(true);
}

void NpcScript::Active(bool active) {
    if (eng::Collider* zone = zone_.Get()) zone->SetEnabled(active);
    if (eng::SceneObject* marker = Available.Get()) marker->SetActive(active);
}

eng::SceneObject* NpcScript::GetPlotNode(eng::Collider* /*other*/) const { return plotNode_.Get(); }

void NpcScript::OnTriggerStay(eng::Collider& other) {
    if (other.Layer() != Layer::Player) return;
    const float now = eng::Engine::Get().GetClock().Time();
    if (now - lastTriggerTime_ < TriggerInterval) return;
    // Stamped before the event, so listeners already see the new time in LastTriggerTime.
    lastTriggerTime_ = now;
    onTrigger.Invoke();
}

void NpcScript::OnTriggerExit(eng::Collider& other) {
    // Leaving has no interval check, so an exit is reported even right after an onTrigger.
    if (other.Layer() == Layer::Player) onTriggerExit.Invoke();
}

void TransferScript::ResolvePart(const std::string& field, eng::SceneObject* part) {
    if (field == "transferEffect") {
        transferEffect = part;
        return;
    }
    NpcScript::ResolvePart(field, part);
}

eng::Collider* NpcScript::Zone() const { return zone_.Get(); }

}  // namespace thimbra
