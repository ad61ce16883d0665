#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace thimbra::host {

// Watches the launch from the terminal: draws the updater's download progress as a bar, prints every tip of
// the notice dialog and answers it (from the keyboard when interactive, else with its first button), and ends
// the run a number of frames after the game scripts started. An engine system, stepped at every frame end.
//
// Unattended, a retry tip is answered only after a wait that doubles with every retry up to a cap, and after
// the last allowed retry the monitor gives up and ends the run: a server that keeps failing is neither
// hammered nor waited on for ever.
class MainJobMonitor final : public eng::EngineSystem {
public:
    struct RetryPolicy {
        // Real-time seconds before the first retry; each further one waits twice as long, up to maxWaitSeconds.
        double firstWaitSeconds = 1;
        double maxWaitSeconds = 5;
        // Retry tips answered in a run; the next one ends the run.
        int maxRetries = 5;
    };
    struct Settings {
        bool interactive = false;
        // Frames to step once the game has started; negative: do not end the run.
        std::int64_t framesAfterStart = -1;
        // While this says so, the run is not ended after framesAfterStart (a battle plays to its end).
        std::function<bool()> battleUnderWay;
        RetryPolicy retry;
        std::FILE* out = stdout;
    };

    explicit MainJobMonitor(Settings settings) : settings_(settings) {}

    void OnFrameEnd() override;

    int TipsAnswered() const { return tipsAnswered_; }
    bool GameStarted() const { return startFrame_ >= 0; }
    // Set when the monitor ended the run instead of retrying again: the tip it left unanswered.
    const std::string& GaveUpOn() const { return gaveUpOn_; }
    int Retries() const { return retries_; }

private:
    void DrawProgress();
    void AnswerOpenTip();
    void PressDueButton();
    int ChooseButton(int buttons) const;
    double RetryWait() const;

    Settings settings_;
    int lastDrawnPercent_ = -1;
    bool barOpen_ = false;
    int tipsAnswered_ = 0;
    int retries_ = 0;
    std::string gaveUpOn_;
    // The button to press once the clock passes pressAt_ (an unattended retry waiting for its turn).
    eng::Ref<eng::Button> pending_;
    float pressAt_ = 0;
    std::int64_t frame_ = 0;
    std::int64_t startFrame_ = -1;
};

}  // namespace thimbra::host
