/*
 * Passes a component's queries to its owning object and its routine calls to the engine's routine
 * scheduler, and turns enable changes into OnEnable and OnDisable. Before OnCreate, during
 * destruction or on an inactive object, SetEnabled changes only the flag, which the engine reads
 * when it activates the component.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::Name() const { return owner_->Name(); }

const std::string& Component::TypeName() const { return ComponentRegistry::Instance().NameOf(*this); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroying_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!created_ || destroying_ || !owner_->ActiveInHierarchy()) return;
    // enabledNotified_ pairs the two hooks. It is set before the call, so an OnEnable that
    // disables its own component gets the matching OnDisable at once.
    if (enabled && !enabledNotified_) {
        enabledNotified_ = true;
        OnEnable();
    } else if (!enabled && enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }

RoutineId Component::StartRoutine(std::string name, Routine routine) {
    if (!owner_->ActiveInHierarchy() || destroying_) {
        Log::Warning("routine '" + name + "' not started: object '" + owner_->Name() + "' is inactive");
        return 0;
    }
    return Engine::Get().Routines().Start(std::move(routine), this, std::move(name));
}

void Component::StopRoutine(const std::string& name) { Engine::Get().Routines().StopNamed(this, name); }

void Component::StopRoutine(RoutineId id) { Engine::Get().Routines().Stop(id); }

void Component::StopAllRoutines() { Engine::Get().Routines().StopAll(this); }

}  // namespace eng
