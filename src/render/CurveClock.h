#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace thimbra {

// The clocks the curve effects run on.
enum class EffectTime { Game, Unscaled };

inline float FrameTime(EffectTime time) {
    const eng::Clock& clock = eng::Engine::Get().GetClock();
    return time == EffectTime::Game ? clock.DeltaTime() : clock.UnscaledDeltaTime();
}

// The routine the curve effects share: each frame while clock < duration, the clock advances by the frame
// time, apply(clock / duration) stores the curves' values, and the routine waits for the next frame; on
// resuming it first calls neutral(). So a run that reaches the duration ends neutral. The clock and the
// duration belong to the effect (which outlives its routines): a new play that resets the clock while a
// routine still runs makes both advance it.
template <class Apply, class Neutral>
eng::Routine RunCurveClock(float& clock, const float& duration, EffectTime time, Apply apply, Neutral neutral) {
    while (clock < duration) {
        clock += FrameTime(time);
        apply(clock / duration);
        co_await eng::NextFrame{};
        neutral();
    }
}

}  // namespace thimbra
