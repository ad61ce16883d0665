#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "src/base/TypeName.h"

namespace thimbra {

// The name of the persistent root object below which singleton components created on demand live.
inline constexpr const char* kPersistentRootName = "Boot";

// Finds the persistent root "Boot", creating it (and marking it to survive scene changes) when it is missing.
eng::SceneObject& PersistentRoot();

// Base of the components of which one instance per type is registered: `class X : public MonoSingleton<X>`.
// The registered instance is found through Instance(), which creates it below "Boot" on first use. Every
// instance survives scene changes. Main thread only.
template <class T>
class MonoSingleton : public eng::Component {
public:
    static T& Instance() {
        if (T* registered = slot_.Get()) return *registered;
        slot_ = eng::Engine::Get().FindComponent<T>();
        if (!slot_) {
            eng::SceneObject& object = eng::SceneObject::Create(UnqualifiedTypeName(typeid(T)));
            T& created = object.AddComponent<T>();
            // Inside a creation batch OnCreate runs later, so the new component is registered here as well.
            if (!slot_) slot_ = &created;
            object.GetTransform().SetParent(&PersistentRoot().GetTransform());
        }
        return *slot_;
    }
    // Null while no instance is registered; never creates one.
    static T* Registered() { return slot_.Get(); }

    // Does nothing: calling it makes the instance exist through Instance().
    static void Startup() { Instance(); }

    void OnCreate() override {
        if (!slot_) slot_ = static_cast<T*>(this);
        if (!GetTransform().Parent()) eng::Engine::Get().SurviveSceneChanges(Owner());
        Init();
    }

    virtual void Init() {}
    virtual void Dispose() {}

    void DestroySelf() {
        Dispose();
        if (slot_.Get() == this) slot_ = nullptr;
        eng::Destroy(Owner());
    }

private:
    // A ref, so an instance that was destroyed some other way (or with its engine) is simply not registered.
    inline static eng::Ref<T> slot_;
};

}  // namespace thimbra
