/*
 * Drives the game: each frame advances the clock, then runs physics steps, start hooks, frame
 * hooks, routines and systems in a fixed order, and ends with the queued destructions. The engine
 * owns the objects, while scenes and component lists refer to them by plain pointer, so
 * destruction takes a component off the lists before freeing it. Destroy only queues its target,
 * and ProcessDestruction does the work once the frame's hooks have run. Hooks may add or destroy
 * components at nearly any point, so walks that call them go by index or through Ref handles that
 * are tested before use.
 */
#include "engine/core/Engine.h"

#include <chrono>
#include <thread>

#include "engine/assert/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineSettings settings)
    : config_(std::move(settings)),
      clock_(config_.clockMode),
      routines_(clock_),
      resources_(config_.dataPath + "/resources") {
    ENG_ASSERT(!g_engine, "only one Engine may exist at a time: destroy the previous one first");
    g_engine = this;
    application_.SetDataPath(config_.dataPath);
    application_.SetPersistentDataPath(config_.persistentDataPath);
    if (!config_.settingsFile.empty()) settings_.Open(config_.settingsFile);
    // A first scene exists from the start, so activeScene_ is not null when LoadScene asks whether
    // it is loaded.
    scenes_.push_back(std::make_unique<Scene>(config_.firstSceneName, nextSceneHandle_++, false));
    activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
    // Quit and destroy hooks run first, while the systems and g_engine still exist for them to
    // use.
    DeliverQuit();
    routines_.StopEverything();
    for (auto& scene : scenes_) {
        // A copy, because DestroyNow takes each root out of the scene's own list during the walk.
        const std::vector<SceneObject*> roots = scene->RootObjects();
        for (SceneObject* root : roots) DestroyNow(*root);
    }
    systemTypes_.clear();
    while (!systems_.empty()) systems_.pop_back();  // last added first: later systems may use earlier ones
    g_engine = nullptr;
}

Engine& Engine::Get() {
    ENG_ASSERT(g_engine, "no Engine exists: create an eng::Engine before using scene objects");
    return *g_engine;
}

Engine* Engine::Current() { return g_engine; }

// ----- frame loop -----

namespace {

// By index, since a system may be added while the systems step (a template spawned from a tween or trigger
// callback can bring the first component whose system is added on demand); it joins the same pass.
void StepSystems(const std::vector<std::unique_ptr<EngineSystem>>& systems, void (EngineSystem::*hook)()) {
    for (std::size_t i = 0; i < systems.size(); ++i) (systems[i].get()->*hook)();
}

}  // namespace

void Engine::StepFrame(float deltaTime) {
    // The clock caps the delta at 1/3 s, so after a long stall, with the default step of 0.02 and
    // a time scale of 1, a frame runs 16 or 17 physics steps and drops the rest of the lost time.
    const int physicsSteps = clock_.BeginFrame(deltaTime);
    StepSystems(systems_, &EngineSystem::OnFrameBegin);
    for (int i = 0; i < physicsSteps; ++i) RunPhysicsStep();
    // Needed besides the call in RunPhysicsStep: a frame may have no physics step, and the last
    // physics step may have added components.
    RunStarts();
    RunSteps(frameSteps_, &Component::OnFrame);
    routines_.ResumeFramePass();
    StepSystems(systems_, &EngineSystem::OnAfterRoutines);
    RunSteps(lateSteps_, &Component::OnLateFrame);
    StepSystems(systems_, &EngineSystem::OnRender);
    routines_.ResumeEndOfFramePass();
    StepSystems(systems_, &EngineSystem::OnFrameEnd);
    ProcessDestruction();
    // A quit requested by a hook waits until here, so the frame is completed first; Run then sees
    // the same flag and leaves its loop.
    if (application_.quitRequested_) DeliverQuit();
}

void Engine::RunPhysicsStep() {
    // Before the fixed step begins, so OnStart reads the frame's time and not the fixed time, and
    // components added in one physics step can join the next.
    RunStarts();
    clock_.BeginFixedStep();
    RunSteps(physicsSteps_, &Component::OnPhysicsStep);
    StepSystems(systems_, &EngineSystem::OnPhysicsStep);
    clock_.EndFixedStep();
}

std::int64_t Engine::Run(std::int64_t maxFrames, double maxSeconds) {
    using std::chrono::steady_clock;
    const auto start = steady_clock::now();
    auto last = start;
    std::int64_t frames = 0;
    while (!application_.quitRequested_) {
        if (maxFrames > 0 && frames >= maxFrames) break;
        const auto now = steady_clock::now();
        if (maxSeconds > 0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) break;
        const int fps = clock_.TargetFrameRate();
        const double interval = fps > 0 ? 1.0 / fps : 0.0;
        // The first frame has no earlier one to measure from and takes the target interval: 1/60 s
        // at 60 frames per second, 0 without a target.
        const float delta = frames == 0 ? static_cast<float>(interval) : std::chrono::duration<float>(now - last).count();
        last = now;
        StepFrame(delta);
        ++frames;
        // Counted from the start of the frame, so the work is included: at 50 frames per second a
        // frame that took 5 ms sleeps about 15 ms, and one over 20 ms does not sleep.
        if (interval > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(interval));
    }
    return frames;
}

void Engine::RunStarts() {
    // Starting may create components; those are started in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i].Get();
        if (!component || component->started_) continue;
        // Not ready yet: the entry outlives the erase below and is tried again on every pass until
        // the component is active and enabled, or gone.
        if (!component->created_ || !component->IsActiveAndEnabled()) continue;
        component->started_ = true;
        component->OnStart();
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& ref) { return !ref || ref->started_; });
}

void Engine::RunSteps(const ComponentList& list, void (Component::*step)()) {
    // Components added during the walk get their first step next frame, after their start step.
    const std::size_t count = list.Slots();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list.At(i);
        // Tested right before each call, so a component that an earlier hook of this walk disabled
        // or deactivated is skipped.
        if (component && component->started_ && component->IsActiveAndEnabled()) (component->*step)();
    }
}

// ----- components -----

SceneObject& Engine::NewObject(std::string name, Scene& scene) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
    SceneObject& created = *object;
    scene.AddRoot(created);
    objects_.emplace(&created, std::move(object));
    return created;
}

void Engine::Register(Component& component) {
    components_.Add(component);
    if (component.steps_ & kStepFrame) frameSteps_.Add(component);
    if (component.steps_ & kStepLateFrame) lateSteps_.Add(component);
    if (component.steps_ & kStepPhysics) physicsSteps_.Add(component);
    pendingStart_.emplace_back(&component);
}

void Engine::ComponentActivated(Component& component) {
    // While a batch is open the hooks are put off, so that OnCreate does not run on a half-built
    // group of objects.
    if (creationBatchDepth_ > 0) {
        pendingCreate_.emplace_back(&component);
        return;
    }
    if (!component.created_) {
        // Set before the hook, so an activation that OnCreate itself causes does not run it a
        // second time.
        component.created_ = true;
        component.OnCreate();
    }
    // Checked only after OnCreate, which may have disabled the component or deactivated its
    // object; enabledNotified_ prevents a second OnEnable without an OnDisable between.
    if (component.enabled_ && !component.enabledNotified_ && !component.destroying_ &&
        component.owner_->ActiveInHierarchy()) {
        component.enabledNotified_ = true;
        component.OnEnable();
    }
}

Engine::CreationBatch::CreationBatch(Engine& engine) : engine_(engine) { ++engine_.creationBatchDepth_; }

Engine::CreationBatch::~CreationBatch() {
    // Only the outermost batch delivers: closing an inner one takes the depth from 2 to 1 and
    // returns.
    if (--engine_.creationBatchDepth_ > 0) return;
    // Taken out first, because a hook may open and close a batch of its own, which would fill and
    // deliver pendingCreate_ during this walk.
    std::vector<Ref<Component>> pending = std::move(engine_.pendingCreate_);
    engine_.pendingCreate_.clear();
    for (const Ref<Component>& ref : pending) {
        Component* component = ref.Get();
        if (component && component->owner_->ActiveInHierarchy()) engine_.ComponentActivated(*component);
    }
}

bool Engine::Findable(const Component& component) {
    const SceneObject& owner = component.Owner();
    return owner.ActiveInHierarchy() && owner.GetScene().IsLoaded() && !component.destroying_;
}

// ----- scenes -----

bool Engine::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || scene.IsPersistent()) return false;
    activeScene_ = &scene;
    return true;
}

Scene& Engine::PersistentScene() {
    if (!persistentScene_) {
        scenes_.push_back(std::make_unique<Scene>("Persistent", nextSceneHandle_++, true));
        persistentScene_ = scenes_.back().get();
    }
    return *persistentScene_;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->IsLoaded() && scene->Name() == name) return scene.get();
    }
    return nullptr;
}

Scene& Engine::LoadScene(const Template& sceneTemplate, std::string name, LoadMode mode) {
    if (mode == LoadMode::Single) {
        for (auto& scene : scenes_) {
            // This marks the scene unloaded and queues its roots. The old objects exist until
            // ProcessDestruction, but lookups and notices already pass them over.
            if (scene.get() != persistentScene_ && scene->IsLoaded()) UnloadScene(*scene);
        }
    }
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextSceneHandle_++, false));
    Scene& scene = *scenes_.back();
    // Set before Instantiate, so hooks that run while the objects are made already find the new
    // scene active. The second test replaces an active scene that was unloaded with no other to
    // take over.
    if (mode == LoadMode::Single || !activeScene_->IsLoaded()) activeScene_ = &scene;
    sceneTemplate.Instantiate(scene, nullptr);
    Broadcast([&scene](Component& component) { component.OnSceneLoaded(scene); });
    return scene;
}

bool Engine::UnloadScene(Scene& scene) {
    if (!scene.IsLoaded() || &scene == persistentScene_) return false;
    scene.loaded_ = false;
    for (SceneObject* root : scene.RootObjects()) Destroy(*root);
    // If no other ordinary scene is loaded, activeScene_ stays on this one. ProcessDestruction
    // spares the active scene for that reason, so the pointer stays valid until LoadScene replaces
    // it.
    if (activeScene_ == &scene) {
        for (auto& other : scenes_) {
            if (other->IsLoaded() && other.get() != persistentScene_) {
                activeScene_ = other.get();
                break;
            }
        }
    }
    return true;
}

void Engine::SurviveSceneChanges(SceneObject& object) {
    // The whole tree moves, even when a child is passed in, because a scene lists only roots.
    SceneObject& root = object.GetTransform().Root().Owner();
    Scene& persistent = PersistentScene();
    if (&root.GetScene() == &persistent) return;
    root.GetScene().RemoveRoot(root);
    persistent.AddRoot(root);
    root.SetSceneRecursive(persistent);
}

// ----- lookup -----

SceneObject* Engine::FindObject(std::string_view nameOrPath) const {
    // "A/B/C" splits into the root name "A" and the path "B/C" below it. Without a slash, the
    // whole text is compared with the names in each root's subtree.
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& scene : scenes_) {
        if (!scene->IsLoaded()) continue;
        for (SceneObject* root : scene->RootObjects()) {
            if (slash != std::string_view::npos) {
                if (root->Name() != first || !root->ActiveInHierarchy()) continue;
                Transform* found = root->GetTransform().Find(nameOrPath.substr(slash + 1));
                if (found && found->Owner().ActiveInHierarchy()) return &found->Owner();
                // Several roots may share the first name, so a failed path goes on to the next
                // root.
                continue;
            }
            SceneObject* found = nullptr;
            root->VisitSubtree(false, [&](const SceneObject& object) {
                if (object.Name() != nameOrPath) return true;
                found = const_cast<SceneObject*>(&object);
                return false;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& scene : scenes_) {
        if (!scene->IsLoaded()) continue;
        for (SceneObject* root : scene->RootObjects()) {
            root->VisitSubtree(false, [&](const SceneObject& object) {
                if (object.CompareTag(tag)) found.push_back(const_cast<SceneObject*>(&object));
                return true;
            });
        }
    }
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    const std::vector<SceneObject*> found = FindAllWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

// ----- notices -----

template <class Notice>
void Engine::Broadcast(Notice&& notice) {
    // Handles are collected first, since a notice may add components to the list or destroy some.
    // Those added meanwhile do not get this notice, and those gone come back null.
    std::vector<Ref<Component>> refs;
    components_.ForEach([&refs](Component* component) { refs.emplace_back(component); });
    for (const Ref<Component>& ref : refs) {
        Component* component = ref.Get();
        if (component && component->created_ && Findable(*component) && component->enabled_) notice(*component);
    }
}

void Engine::NotifyFocus(bool focused) {
    application_.focused_ = focused;
    Broadcast([focused](Component& component) { component.OnFocus(focused); });
}

void Engine::NotifyPause(bool paused) {
    application_.paused_ = paused;
    Broadcast([paused](Component& component) { component.OnPause(paused); });
}

void Engine::DeliverQuit() {
    // Called after a quit request and again by the destructor. The flag is set before the
    // broadcast, so OnQuit is delivered once even if a hook leads back here.
    if (quitDelivered_) return;
    quitDelivered_ = true;
    Broadcast([](Component& component) { component.OnQuit(); });
}

// ----- destruction -----

void Engine::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        // Measured in game time, so the time scale applies: at 0.5, a delay of 2 lasts 4 unscaled
        // seconds, and at 0 it does not run down.
        delayed_.push_back({clock_.Time() + delaySeconds, Ref<Object>(&object)});
    } else {
        destroyObjects_.emplace_back(&object);
    }
}

void Engine::Destroy(Component& component, float delaySeconds) {
    if (delaySeconds > 0) {
        delayed_.push_back({clock_.Time() + delaySeconds, Ref<Object>(&component)});
    } else {
        destroyComponents_.emplace_back(&component);
    }
}

void Engine::ProcessDestruction() {
    const float now = clock_.Time();
    std::erase_if(delayed_, [&](const DelayedDestruction& entry) {
        // An entry not yet due is kept, unless its target has already gone.
        if (entry.time > now) return !entry.target;
        // Objects and components share the delayed list, so the cast sorts them into their queues;
        // a null target fails both casts and the entry is dropped.
        if (auto* object = dynamic_cast<SceneObject*>(entry.target.Get())) destroyObjects_.emplace_back(object);
        if (auto* component = dynamic_cast<Component*>(entry.target.Get())) destroyComponents_.emplace_back(component);
        return true;
    });
    // Destroy steps may destroy more objects: keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The swap leaves empty queues for the hooks to add to while this batch is walked; what
        // they add is handled in the next round.
        destroyingObjects_.swap(destroyObjects_);
        destroyingComponents_.swap(destroyComponents_);
        for (const Ref<SceneObject>& ref : destroyingObjects_) {
            // An object queued twice, or destroyed along with its parent earlier in the batch, is
            // caught by these two tests.
            if (SceneObject* object = ref.Get(); object && !object->destroying_) DestroyNow(*object);
        }
        for (const Ref<Component>& ref : destroyingComponents_) {
            if (Component* component = ref.Get(); component && !component->destroying_) DestroyComponentNow(*component);
        }
        destroyingObjects_.clear();
        destroyingComponents_.clear();
    }
    for (ComponentList* list : {&components_, &frameSteps_, &lateSteps_, &physicsSteps_}) list->CloseHolesIfMany();
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& scene) {
        return !scene->IsLoaded() && scene->RootObjects().empty() && scene.get() != activeScene_;
    });
}

void Engine::Retire(Component& component) {
    // Routines stop first, so none outlives the hooks below. OnDisable runs only to match an
    // earlier OnEnable, and OnDestroy only if OnCreate ran.
    routines_.StopAll(&component);
    if (component.enabledNotified_) {
        component.enabledNotified_ = false;
        component.OnDisable();
    }
    if (component.created_) component.OnDestroy();
}

void Engine::DestroyComponentNow(Component& component) {
    component.destroying_ = true;
    Retire(component);
    // The engine's lists hold plain pointers, so they must let go before the owner removes the
    // component.
    Unlist(component);
    component.owner_->RemoveComponent(component);
}

void Engine::Unlist(const Component& component) {
    components_.Remove(component);
    if (component.steps_ & kStepFrame) frameSteps_.Remove(component);
    if (component.steps_ & kStepLateFrame) lateSteps_.Remove(component);
    if (component.steps_ & kStepPhysics) physicsSteps_.Remove(component);
}

void Engine::DestroyNow(SceneObject& object) {
    // Mark the whole subtree first, so that destroy steps see every object of it as going. The list is a kept
    // one (a destroy step that destroys at once takes another).
    std::vector<SceneObject*> subtree;
    if (!subtreeLists_.empty()) {
        subtree = std::move(subtreeLists_.back());
        subtreeLists_.pop_back();
    }
    object.VisitSubtree(true, [&subtree](const SceneObject& member) {
        subtree.push_back(const_cast<SceneObject*>(&member));
        return true;
    });
    for (SceneObject* member : subtree) {
        member->destroying_ = true;
        for (auto& component : member->components_) component->destroying_ = true;
    }
    for (SceneObject* member : subtree) {
        // By index with the size read anew, because a hook may add a component to this object and
        // so move the vector's storage; the added one is retired too.
        for (std::size_t i = 0; i < member->components_.size(); ++i) Retire(*member->components_[i]);
    }
    // A pass of its own after all the hooks, so that components added by them are unlisted as
    // well.
    for (SceneObject* member : subtree) {
        for (const auto& component : member->components_) Unlist(*component);
    }

    Transform& transform = object.GetTransform();
    if (transform.Parent()) {
        transform.DetachFromParent();
    } else {
        object.GetScene().RemoveRoot(object);
    }
    // Children before parents, so that no transform outlives its parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* member = *it;
        member->transform_.children_.clear();
        member->transform_.parent_ = nullptr;
        // Components are freed while their object still exists, so their destructors still have an
        // owner.
        member->components_.clear();
        // Frees the object; the last round frees the one the caller passed in, so nothing below
        // may use it.
        objects_.erase(member);
    }
    // Clearing keeps the capacity, so the next destruction can fill the list without allocating
    // again.
    subtree.clear();
    subtreeLists_.push_back(std::move(subtree));
}

void Destroy(SceneObject& object, float delaySeconds) { Engine::Get().Destroy(object, delaySeconds); }
void Destroy(Component& component, float delaySeconds) { Engine::Get().Destroy(component, delaySeconds); }

}  // namespace eng
