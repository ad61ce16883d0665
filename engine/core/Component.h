#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/ComponentList.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class Scene;
class SceneObject;
class Transform;

// Which per-frame steps a component type overrides; the frame loop only walks the components that have one.
enum ComponentStep : std::uint32_t {
    kStepFrame = 1u << 0,
    kStepLateFrame = 1u << 1,
    kStepPhysics = 1u << 2,
};

// Behaviour attached to a scene object. The lifecycle, in order:
//   OnCreate   once, when attached (or, for an object that is inactive then, when it first becomes active);
//   OnEnable   after OnCreate and whenever the component becomes enabled on an active object;
//   OnStart    once, before the component's first physics or frame step;
//   OnPhysicsStep / OnFrame / OnLateFrame  every physics step / frame, while enabled on an active object;
//   OnDisable  when disabled, deactivated or destroyed while enabled;
//   OnDestroy  when the component or its object is destroyed (at the end of the frame).
// Notices: trigger contacts (from the physics layer), scene loaded, focus, pause, quit.
// Components are created by SceneObject::AddComponent and owned by their object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    // The type name the component registry knows this component by ("" for unregistered types).
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait and ends with the
    // component or when the object is deactivated. Returns 0 if the routine ended at once or the object
    // is inactive (routines cannot start on an inactive object).
    RoutineId StartRoutine(Routine routine);
    RoutineId StartRoutine(std::string name, Routine routine);
    void StopRoutine(const std::string& name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // ----- lifecycle hooks -----
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

    template <class T>
    static constexpr std::uint32_t StepsOf() {
        std::uint32_t steps = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) steps |= kStepFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) steps |= kStepLateFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) steps |= kStepPhysics;
        return steps;
    }

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentList;

    SceneObject* owner_ = nullptr;
    std::uint32_t steps_ = 0;
    std::size_t listSlots_[ComponentList::kLists] = {};  // its place in each of the engine's lists
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable has run without a matching OnDisable
    bool destroying_ = false;
};

}  // namespace eng

// The template members of Component that need the full SceneObject are defined there.
#include "engine/core/SceneObject.h"
