#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace thimbra {

// Runs work handed in from any thread on the main thread, in its per-frame step: at the next frame, or once
// a delay has passed on the game clock. One dispatcher, on an object "Loom" that survives scene changes.
class Loom : public eng::Component {
public:
    using Action = std::function<void(const std::any& param)>;

    struct NoDelayedQueueItem {
        Action action;
        std::any param;
    };
    struct DelayedQueueItem {
        Action action;
        std::any param;
        float time = 0;  // due time on the game clock, seconds
    };

    // Initialize(), then the instance: null once the dispatcher has been disabled. Main thread only.
    static Loom* ins();
    // Creates the dispatcher unless one was created already (it is not created again after it was disabled,
    // as long as its object exists). Main thread only.
    static void Initialize();
    static bool isInitialized();

    // Queues work for the main thread. Any thread may queue with a delay of 0. A delay is measured on the
    // game clock, which only the main thread may read: from another thread the delay starts counting when
    // the main thread takes the item, one frame later. Work queued while there is no dispatcher is dropped.
    static void QueueOnMainThread(Action action, std::any param, float time = 0);

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void RunNoDelayActions();
    void RunDueDelayedActions();

    std::vector<NoDelayedQueueItem> currentActions;
    std::vector<DelayedQueueItem> currentDelayed;
};

}  // namespace thimbra
