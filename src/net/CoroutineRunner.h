#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace thimbra {

// Waits for something on behalf of the scripts, then calls back once: a nested routine (until it has ended),
// any wait of the engine's routines (NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, an operation
// with IsDone()), or nothing, which is one frame. The wait ends with this component.
class CoroutineRunner : public eng::Component {
public:
    using Callback = std::function<void()>;

    template <class Wait>
    eng::RoutineId YieldAndCallback(Wait toYield, Callback callback) {
        return StartRoutine(CoBody(std::move(toYield), std::move(callback)));
    }
    eng::RoutineId YieldAndCallback(std::nullptr_t, Callback callback) {
        return YieldAndCallback(eng::NextFrame{}, std::move(callback));
    }

private:
    template <class Wait>
    static eng::Routine CoBody(Wait toYield, Callback callback) {
        co_await std::move(toYield);
        if (callback) callback();
    }
};

}  // namespace thimbra
