#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace thimbra {

// Loops a sprite sequence on the image of its object, 0.1 s of real time per sprite (so it runs on while the
// game is paused), from its first frame. Without an image or sprites it does nothing.
class FrameSequenceAnim : public eng::Component {
public:
    static constexpr float kSecondsPerSprite = 0.1f;

    void OnStart() override;

    std::vector<std::string> _sprites;  // sprite names, a template setting

private:
    eng::Routine Loop();
};

}  // namespace thimbra
