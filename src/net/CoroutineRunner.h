#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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
        if (auto patched = PatchedYieldAndCallback()) return *patched;
        return StartRoutine(CoBody(std::move(toYield), std::move(callback)));
    }
    eng::RoutineId YieldAndCallback(std::nullptr_t, Callback callback) {
        return YieldAndCallback(eng::NextFrame{}, std::move(callback));
    }

private:
    // The scripts' replacement of YieldAndCallback, if one is installed; it gets the runner, and its result
    // is the routine id. Kept out of line so that this header does not need the script layer.
    std::optional<eng::RoutineId> PatchedYieldAndCallback();

    template <class Wait>
    static eng::Routine CoBody(Wait toYield, Callback callback) {
        co_await std::move(toYield);
        if (callback) callback();
    }
};

}  // namespace thimbra
