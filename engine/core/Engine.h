#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BuiltinResources.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"

namespace eng {

class Component;
class SceneObject;
class Template;

struct EngineSettings {
    Clock::Mode clockMode = Clock::Mode::Manual;
    std::string dataPath = ".";
    std::string persistentDataPath = ".";
    // The settings database; empty keeps the settings in memory only.
    std::string settingsFile;
    std::string firstSceneName = "Main";
};

// The engine: owns the scenes and their objects, the clock, the routines and the systems, and runs the frame
// loop. One engine exists at a time (Engine::Get). Main thread only.
//
// One StepFrame, in order:
//   1. the clock advances; systems' frame-begin step (web requests);
//   2. for each physics step due: start steps of new components, their physics steps, then the systems'
//      physics step (colliders take their transforms, then trigger contacts are delivered);
//   3. start steps of the components that have not started;
//   4. frame steps in creation order;
//   5. routines resume (next frame, timed, conditions, operations);
//   6. systems after routines (tweens);
//   7. late frame steps;
//   8. render (systems: cameras, then their full-screen passes);
//   9. end-of-frame routines, systems' frame end;
//  10. deferred destruction (also the delayed destructions that are due); the quit notice if asked.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; asserts that one exists.
    static Engine& Get();
    static Engine* Current();

    void StepFrame(float deltaTime);
    // Real-time loop at the clock's target frame rate until the application quits or the limits are reached
    // (a non-positive limit is no limit). Returns the number of frames stepped.
    std::int64_t Run(std::int64_t maxFrames, double maxSeconds);

    Clock& GetClock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }
    Application& App() { return application_; }
    Screen& GetScreen() { return screen_; }
    SettingsStore& Settings() { return settings_; }
    // Templates from "<data path>/resources".
    BuiltinResources& Resources() { return resources_; }

    // ----- systems -----
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *system;
        systemTypes_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return added;
    }
    template <class T>
    T* GetSystem() const {
        auto found = systemTypes_.find(typeid(T));
        return found == systemTypes_.end() ? nullptr : static_cast<T*>(found->second);
    }

    // ----- scenes -----
    Scene& ActiveScene() { return *activeScene_; }
    bool SetActiveScene(Scene& scene);
    Scene& PersistentScene();
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    // Loads a scene from a template. Single mode ends every other scene (its objects are destroyed at the end
    // of the frame) except the persistent one; additive mode adds the scene beside the others. The new
    // scene becomes active in single mode. Every component then gets the scene-loaded notice.
    enum class LoadMode { Single, Additive };
    Scene& LoadScene(const Template& sceneTemplate, std::string name, LoadMode mode = LoadMode::Single);
    // Ends an additive scene; its objects are destroyed at the end of the frame.
    bool UnloadScene(Scene& scene);
    // Moves a root object (and its children) into the persistent scene.
    void SurviveSceneChanges(SceneObject& object);

    // ----- lookup (active objects only) -----
    SceneObject* FindObject(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent() const {
        for (std::size_t i = 0; i < components_.Slots(); ++i) {
            Component* component = components_.At(i);
            if (T* typed = dynamic_cast<T*>(component); typed && Findable(*component)) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        components_.ForEach([&found](Component* component) {
            if (T* typed = dynamic_cast<T*>(component); typed && Findable(*component)) found.push_back(typed);
        });
        return found;
    }
    // Calls visit(T&) for each findable component of type T, in creation order, without building a list.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        components_.ForEach([&visit](Component* component) {
            if (T* typed = dynamic_cast<T*>(component); typed && Findable(*component)) visit(*typed);
        });
    }
    std::size_t ObjectCount() const { return objects_.size(); }

    // ----- destruction (deferred to the end of the frame) -----
    void Destroy(SceneObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);

    // ----- notices -----
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);

    // Holds back the creation steps of the components added meanwhile until the batch ends, so that a
    // template's fields are all set before any component's OnCreate runs.
    class CreationBatch {
    public:
        explicit CreationBatch(Engine& engine);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        Engine& engine_;
    };

private:
    friend class SceneObject;
    friend class Component;
    friend class Template;

    SceneObject& NewObject(std::string name, Scene& scene);
    void Register(Component& component);
    void ComponentActivated(Component& component);
    void RunStarts();
    void RunSteps(const ComponentList& list, void (Component::*step)());
    void RunPhysicsStep();
    void ProcessDestruction();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Retire(Component& component);
    void Unlist(const Component& component);
    void DeliverQuit();
    template <class Notice>
    void Broadcast(Notice&& notice);
    static bool Findable(const Component& component);

    EngineSettings config_;
    Clock clock_;
    RoutineScheduler routines_;
    Application application_;
    Screen screen_;
    SettingsStore settings_;
    BuiltinResources resources_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemTypes_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    int nextSceneHandle_ = 1;

    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
    ComponentList components_{0};  // creation order
    ComponentList frameSteps_{1}, lateSteps_{2}, physicsSteps_{3};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingCreate_;
    int creationBatchDepth_ = 0;

    struct DelayedDestruction {
        float time;
        Ref<Object> target;
    };
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    // The batch being destroyed while destroy steps queue the next one; both keep their room between frames.
    std::vector<Ref<SceneObject>> destroyingObjects_;
    std::vector<Ref<Component>> destroyingComponents_;
    // Emptied lists of the objects of a subtree being destroyed, for the next destruction.
    std::vector<std::vector<SceneObject*>> subtreeLists_;
    std::vector<DelayedDestruction> delayed_;
    bool quitDelivered_ = false;
};

// Shorthands for Engine::Get().Destroy.
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);

}  // namespace eng
