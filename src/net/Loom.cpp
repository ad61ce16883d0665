#include "src/net/Loom.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace thimbra {

namespace {

// The queues are process-wide rather than per instance, so that another thread never has to reach a
// component that the main thread may be creating or destroying; only the registered dispatcher drains them.
struct LoomQueues {
    std::mutex noDelayLock;
    std::vector<Loom::NoDelayedQueueItem> listNoDelayActions;
    std::mutex delayedLock;
    std::vector<Loom::DelayedQueueItem> listDelayedActions;
    std::atomic<bool> accepting{false};
    std::atomic<std::thread::id> mainThread{};

    void Clear() {
        {
            std::lock_guard guard(noDelayLock);
            listNoDelayActions.clear();
        }
        std::lock_guard guard(delayedLock);
        listDelayedActions.clear();
    }
};

LoomQueues& Queues() {
    static LoomQueues queues;
    return queues;
}

struct LoomSlots {
    eng::Ref<Loom> instance;
    // The object of the dispatcher that registered last; while it exists, Loom counts as initialised.
    eng::Ref<eng::SceneObject> object;
};

LoomSlots& Slots() {
    static LoomSlots slots;
    return slots;
}

void QueueDelayed(Loom::Action action, std::any param, float time) {
    const float due = eng::Engine::Get().GetClock().Time() + time;
    LoomQueues& queues = Queues();
    std::lock_guard guard(queues.delayedLock);
    queues.listDelayedActions.push_back({std::move(action), std::move(param), due});
}

}  // namespace

Loom* Loom::ins() {
    Initialize();
    return Slots().instance.Get();
}

bool Loom::isInitialized() { return static_cast<bool>(Slots().object); }

void Loom::Initialize() {
    eng::Engine* engine = eng::Engine::Current();
    if (isInitialized() || !engine || engine->App().QuitRequested()) return;
    eng::SceneObject& object = eng::SceneObject::Create("Loom");
    object.AddComponent<Loom>();
    engine->SurviveSceneChanges(object);
}

void Loom::QueueOnMainThread(Action action, std::any param, float time) {
    LoomQueues& queues = Queues();
    if (!queues.accepting.load()) return;
    if (time != 0 && std::this_thread::get_id() == queues.mainThread.load()) {
        QueueDelayed(std::move(action), std::move(param), time);
        return;
    }
    if (time != 0) {
        // Read the game clock on the main thread: the delay starts when the dispatcher takes the item.
        action = [inner = std::move(action), time](const std::any& value) { QueueDelayed(inner, value, time); };
    }
    std::lock_guard guard(queues.noDelayLock);
    queues.listNoDelayActions.push_back({std::move(action), std::move(param)});
}

void Loom::OnCreate() {
    LoomQueues& queues = Queues();
    // Whatever a previous dispatcher left behind belongs to a world that is gone.
    if (!Slots().object) queues.Clear();
    Slots().instance = this;
    Slots().object = &Owner();
    queues.mainThread.store(std::this_thread::get_id());
    queues.accepting.store(true);
}

void Loom::OnDisable() {
    if (Slots().instance.Get() != this) return;
    Slots().instance = nullptr;
    Queues().accepting.store(false);
}

void Loom::OnFrame() {
    if (Slots().instance.Get() != this) return;
    // An action that throws ends this frame's step like any failing frame step: the rest of what was taken
    // is lost, and the delayed work waits for the next frame.
    try {
        RunNoDelayActions();
        RunDueDelayedActions();
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("Loom: a queued action failed: ") + error.what());
    } catch (...) {
        eng::Log::Error("Loom: a queued action failed with an unknown exception");
    }
    currentActions.clear();
    currentDelayed.clear();
}

void Loom::RunNoDelayActions() {
    LoomQueues& queues = Queues();
    {
        std::lock_guard guard(queues.noDelayLock);
        if (queues.listNoDelayActions.empty()) return;
        currentActions.swap(queues.listNoDelayActions);
        queues.listNoDelayActions.clear();
    }
    for (const NoDelayedQueueItem& item : currentActions) item.action(item.param);
}

void Loom::RunDueDelayedActions() {
    LoomQueues& queues = Queues();
    const float now = eng::Engine::Get().GetClock().Time();
    {
        std::lock_guard guard(queues.delayedLock);
        std::vector<DelayedQueueItem>& waiting = queues.listDelayedActions;
        if (waiting.empty()) return;
        std::size_t kept = 0;
        for (DelayedQueueItem& item : waiting) {
            if (item.time <= now) {
                currentDelayed.push_back(std::move(item));
            } else {
                if (&waiting[kept] != &item) waiting[kept] = std::move(item);
                ++kept;
            }
        }
        waiting.resize(kept);
    }
    for (const DelayedQueueItem& item : currentDelayed) item.action(item.param);
}

}  // namespace thimbra
