#pragma once

#include <condition_variable>
#include <mutex>

namespace thimbra {

// A counting semaphore starting at 0. A unit produced before the waiter blocks is never lost.
class BraskSemaphore {
public:
    // Blocks until at least `count` units are available, then takes them.
    void WaitResource(int count = 1);
    // Adds `count` units and wakes the waiters.
    void ProduceResrouce(int count = 1);

private:
    std::mutex mResourceObj;
    std::condition_variable mAvailable;
    int mResource = 0;
};

}  // namespace thimbra
