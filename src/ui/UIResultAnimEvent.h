#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace thimbra {

// Relays two moments of the result screen's animation (its key-frame events "OnPlayProgress" and "OnAnimOver")
// as events for the scripts.
class UIResultAnimEvent : public eng::Component {
public:
    void OnPlayProgress() { OnPlayProgressEvent.Invoke(); }
    void OnAnimOver() { OnAnimOverEvent.Invoke(); }

    eng::Event<> OnPlayProgressEvent;
    eng::Event<> OnAnimOverEvent;
};

}  // namespace thimbra
