#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace thimbra {

// Hears a short tap anywhere on the screen: when the first touch ends less than 0.5 s (game time) after it
// began, onClick is raised.
class UIScreenClickScript : public eng::Component {
public:
    static constexpr float kTapSeconds = 0.5f;

    void OnFrame() override;

    eng::Event<> onClick;
    float _lastTouchTime = 0;
};

}  // namespace thimbra
