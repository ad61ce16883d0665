#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/EngineSystem.h"

namespace thimbra::host {

// Watches the launch from the terminal: draws the updater's download progress as a bar, prints every tip of
// the notice dialog and answers it (from the keyboard when interactive, else with its first button), and ends
// the run a number of frames after the game scripts started. An engine system, stepped at every frame end.
class MainJobMonitor final : public eng::EngineSystem {
public:
    struct Settings {
        bool interactive = false;
        // Frames to step once the game has started; negative: do not end the run.
        std::int64_t framesAfterStart = -1;
        std::FILE* out = stdout;
    };

    explicit MainJobMonitor(Settings settings) : settings_(settings) {}

    void OnFrameEnd() override;

    int TipsAnswered() const { return tipsAnswered_; }
    bool GameStarted() const { return startFrame_ >= 0; }

private:
    void DrawProgress();
    void AnswerOpenTip();
    int ChooseButton(int buttons) const;

    Settings settings_;
    int lastDrawnPercent_ = -1;
    bool barOpen_ = false;
    int tipsAnswered_ = 0;
    std::int64_t frame_ = 0;
    std::int64_t startFrame_ = -1;
};

}  // namespace thimbra::host
