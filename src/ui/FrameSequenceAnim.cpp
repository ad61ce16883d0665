#include "src/ui/FrameSequenceAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace thimbra {

void FrameSequenceAnim::OnStart() {
    if (GetComponent<eng::Image>() && !_sprites.empty()) StartRoutine(Loop());
}

eng::Routine FrameSequenceAnim::Loop() {
    // The sprites are read at each step: the scripts may change the sequence while it plays.
    for (std::size_t i = 0;; ++i) {
        eng::Image* image = GetComponent<eng::Image>();
        if (!image || _sprites.empty()) co_return;
        i %= _sprites.size();
        image->SetSpriteName(_sprites[i]);
        co_await eng::SecondsRealtime{kSecondsPerSprite};
    }
}

}  // namespace thimbra
