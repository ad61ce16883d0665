#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

// A named object of a scene: a transform, a tag, a layer (0-31), an active flag and components.
// Created with SceneObject::Create (or by instantiating a template); owned by the engine; destroyed with
// eng::Destroy at the end of a frame.
class SceneObject : public Object {
public:
    static constexpr const char* kUntagged = "Untagged";

    // A new active object in the active scene, or under the parent (and in the parent's scene).
    static SceneObject& Create(std::string name, Transform* parent = nullptr);

    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Layers are 0-31; other values are refused (false).
    bool SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    // ----- components -----
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from eng::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), Component::StepsOf<T>());
        return added;
    }
    // Through the component registry; null (and a logged error) for an unknown type name.
    Component* AddComponent(std::string_view typeName);
    void Attach(std::unique_ptr<Component> component, std::uint32_t steps);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get()); found && !component->IsDestroying()) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying()) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&found](const SceneObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&found](const SceneObject& object) {
            for (T* component : object.GetComponents<T>()) found.push_back(component);
            return true;
        });
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent()) {
            if (T* found = t->Owner().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // By registered type name (also finds components of types derived from it).
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Depth-first walk of this object and its descendants; the visitor returns false to stop.
    template <class Visitor>
    bool VisitSubtree(bool includeInactive, Visitor&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_.Children()) {
            if (!child->Owner().VisitSubtree(includeInactive, visit)) return false;
        }
        return true;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    SceneObject(std::string name, Scene& scene);
    void OnParentChanged(bool wasRoot);
    void SetSceneRecursive(Scene& scene);
    void RefreshActiveInHierarchy();
    void ActivateComponents();
    void DeactivateComponents();
    std::size_t RootIndex() const;
    void SetRootIndex(std::size_t index);
    void RemoveComponent(Component& component);

    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_;
    std::size_t rootSlot_ = 0;  // where it stands among its scene's roots, while it is one
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace eng
