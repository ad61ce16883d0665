/*
 * Builds scene objects, attaches and finds their components, and carries active state and scene
 * membership down the transform tree. An object counts as active only when its own flag is set and
 * its parent is active, so both flag changes and reparenting end in one refresh that walks
 * downwards.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/assert/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Get();
    SceneObject& object = engine.NewObject(std::move(name), parent ? parent->Owner().GetScene() : engine.ActiveScene());
    if (parent) object.transform_.SetParent(parent, false);
    return object;
}

bool SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) return false;
    // Setting the current layer again succeeds but tells no followers.
    if (layer == layer_) return true;
    layer_ = layer;
    transform_.TellOwnFollowers();
    return true;
}

// ----- components -----

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint32_t steps) {
    ENG_ASSERT(!component->owner_, "a component can be attached once");
    Component& attached = *component;
    // Owner and steps are filled in before the engine sees the component. On an inactive object
    // activation is left to ActivateComponents.
    attached.owner_ = this;
    attached.steps_ = steps;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Get();
    engine.Register(attached);
    if (activeInHierarchy_) engine.ComponentActivated(attached);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(typeName);
    if (!entry) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + name_ + "'");
        return nullptr;
    }
    if (!entry->create) {
        Log::Error("AddComponent: '" + std::string(typeName) + "' is a base type; add one of its kinds to '" + name_ + "'");
        return nullptr;
    }
    return &entry->create(*this);
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(typeName);
    if (!entry) return nullptr;
    for (const auto& component : components_) {
        // The first match in attach order wins, and components being destroyed are passed over.
        if (!component->IsDestroying() && entry->isInstance(*component)) return component.get();
    }
    return nullptr;
}

void SceneObject::RemoveComponent(Component& component) {
    // The list owns its components, so this erase also deletes the component and leaves the
    // caller's reference dangling.
    std::erase_if(components_, [&component](const auto& owned) { return owned.get() == &component; });
}

// ----- activation -----

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    const bool active = activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    // An unchanged result ends the walk: a child whose own flag is off stays inactive when its
    // parent is switched on, and its subtree is not visited.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    if (active) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // The children list may change under a component's enable or disable step: walk a copy.
    const std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) child->Owner().RefreshActiveInHierarchy();
}

void SceneObject::ActivateComponents() {
    Engine& engine = Engine::Get();
    for (std::size_t i = 0; i < components_.size(); ++i) engine.ComponentActivated(*components_[i]);
}

void SceneObject::DeactivateComponents() {
    Engine& engine = Engine::Get();
    // Indexing stays valid if a callback attaches a component and the vector reallocates, where an
    // iterator would not.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        // Routines stop even for a component that was never told it was enabled, and before
        // OnDisable runs.
        engine.Routines().StopAll(&component);
        if (component.enabledNotified_) {
            // Cleared before the call, so a nested deactivation does not repeat OnDisable for the
            // same enable.
            component.enabledNotified_ = false;
            component.OnDisable();
        }
    }
}

// ----- hierarchy and scene -----

void SceneObject::OnParentChanged(bool wasRoot) {
    Transform* parent = transform_.Parent();
    // The root must leave its old scene's list before SetSceneRecursive replaces scene_. Moving
    // from one parent to another touches no root list, and an object that becomes a root stays in
    // its current scene.
    if (wasRoot && parent) scene_->RemoveRoot(*this);
    if (!wasRoot && !parent) scene_->AddRoot(*this);
    if (parent) SetSceneRecursive(parent->Owner().GetScene());
    RefreshActiveInHierarchy();
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (Transform* child : transform_.Children()) child->Owner().SetSceneRecursive(scene);
}

// For an object that is not a root this is the number of roots, not a valid index.
std::size_t SceneObject::RootIndex() const { return scene_->IndexOf(*this); }

void SceneObject::SetRootIndex(std::size_t index) { scene_->MoveRoot(*this, index); }

}  // namespace eng
