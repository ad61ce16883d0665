#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

namespace thimbra {

// A dial that shows progress as a turn: progress v turns it to 720 - 360·v degrees about the view axis over
// 0.5 s, the shortest way, on unscaled time (also while the game is paused).
class LevelProgress : public eng::Component {
public:
    static constexpr float kTurnDuration = 0.5f;

    // Takes its rectangle, unturned.
    void OnCreate() override;
    void SetProgress(float value);
    void Dispose();

    eng::Ref<eng::RectTransform> _rectTransform;
};

}  // namespace thimbra
