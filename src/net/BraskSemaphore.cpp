/*
 * Guards a unit count with a mutex; producing wakes every waiter, since each may need a different
 * count, and each rechecks.
 */
#include "src/net/BraskSemaphore.h"

namespace thimbra {

void BraskSemaphore::WaitResource(int count) {
    std::unique_lock lock(mResourceObj);
    mAvailable.wait(lock, [this, count] { return mResource >= count; });
    mResource -= count;
}

void BraskSemaphore::ProduceResrouce(int count) {
    {
        std::lock_guard lock(mResourceObj);
        mResource += count;
    }
    mAvailable.notify_all();
}

}  // namespace thimbra
