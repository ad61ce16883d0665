#pragma once

#include <atomic>
#include <thread>

namespace thimbra {

// Which thread is the main one: the thread that may create Java references. Any thread may ask.
class ThreadUtil {
public:
    // Records the calling thread as the main thread (the launch does it first of all, through SDK::Init).
    static void InitMainThread();
    // False until InitMainThread was called.
    static bool IsCurrentMainThread();
    // The recorded thread; a default id (no thread) until then.
    static std::thread::id mainThreadId();

private:
    static inline std::atomic<std::thread::id> mainThreadId_{};
};

}  // namespace thimbra
