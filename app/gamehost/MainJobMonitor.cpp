/*
 * Each frame end counts the frame, redraws the progress bar, deals with an open notice dialog and
 * then checks whether the run is due to end. Bar and dialog share barOpen_, so a notice starts on
 * its own line instead of behind a half-drawn bar. An unattended retry can span many frames: one
 * prints the tip and sets pending_ and pressAt_, later ones only compare the clock until the
 * button is due.
 */
#include "app/gamehost/MainJobMonitor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/update/flow/AssetbundleUpdater.h"
#include "src/update/UINoticeTip.h"

namespace thimbra::host {

namespace {

constexpr int kBarWidth = 40;

// A missing object or Text component yields the shared empty string, which is static so that the
// returned reference outlives the call.
const std::string& TextAt(eng::SceneObject& view, const std::string& path) {
    static const std::string none;
    eng::Transform* found = view.GetTransform().Find(path);
    eng::Text* text = found ? found->Owner().GetComponent<eng::Text>() : nullptr;
    return text ? text->GetText() : none;
}

eng::SceneObject* ObjectAt(eng::SceneObject& view, const std::string& path) {
    eng::Transform* found = view.GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
}

}  // namespace

void MainJobMonitor::OnFrameEnd() {
    ++frame_;
    DrawProgress();
    AnswerOpenTip();
    // The start frame is recorded once. Started at frame 120 with framesAfterStart 60, the run
    // ends at frame 180, or at the first later frame end without a battle.
    if (startFrame_ < 0 && AssetbundleUpdater::Statistics().gameStarted) startFrame_ = frame_;
    const bool battle = settings_.battleUnderWay && settings_.battleUnderWay();
    if (startFrame_ >= 0 && !battle && settings_.framesAfterStart >= 0 &&
        frame_ - startFrame_ >= settings_.framesAfterStart) {
        eng::Engine::Get().App().Quit();
    }
}

void MainJobMonitor::DrawProgress() {
    AssetbundleUpdater* updater = eng::Engine::Get().FindComponent<AssetbundleUpdater>();
    if (!updater || updater->totalDownloadCount() <= 0) {
        if (barOpen_) std::fputc('\n', settings_.out);
        barOpen_ = false;
        return;
    }
    // Rounds to the nearest percent: progress 0.336 gives 34, which fills 34 * 40 / 100 = 13 of
    // the 40 cells. The bar lengths rely on progress staying within 0 to 1.
    const int percent = static_cast<int>(updater->DownloadProgress() * 100.0f + 0.5f);
    if (percent == lastDrawnPercent_) return;
    lastDrawnPercent_ = percent;
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    // A terminal redraws one line; a log file gets one line per step.
    std::fprintf(settings_.out, "%supdate [%s] %3d%%  %d/%d bundles%s", settings_.interactive ? "\r" : "",
                 bar.c_str(), percent, updater->finishedDownloadCount(), updater->totalDownloadCount(),
                 settings_.interactive ? "" : "\n");
    std::fflush(settings_.out);
    barOpen_ = settings_.interactive;
}

void MainJobMonitor::AnswerOpenTip() {
    if (!gaveUpOn_.empty()) return;
    UINoticeTip* tip = UINoticeTip::Registered();
    // A tip that is gone or already answered drops the waiting button, so that it is not pressed
    // later for another tip.
    if (!tip || !tip->IsShowing() || UINoticeTip::LastClickIndex != UINoticeTip::kNoAnswer) {
        pending_ = nullptr;
        return;
    }
    if (pending_) {
        PressDueButton();
        return;
    }
    eng::SceneObject* view = tip->UIGameObject();
    if (!view) return;
    if (barOpen_) std::fputc('\n', settings_.out);
    barOpen_ = false;
    const std::string tipText = TextAt(*view, UINoticeTip::kTitlePath) + " | " + TextAt(*view, UINoticeTip::kNoticePath);
    std::fprintf(settings_.out, "notice: %s\n", tipText.c_str());
    std::vector<eng::Button*> buttons;
    std::string firstCaption;
    for (const char* root : UINoticeTip::kButtonRootPaths) {
        eng::SceneObject* container = ObjectAt(*view, root);
        if (!container || !container->ActiveInHierarchy()) continue;
        const std::string buttonPath = std::string(root) + "/Button";
        const std::string& caption = TextAt(*view, buttonPath + "/m_text");
        if (buttons.empty()) firstCaption = caption;
        std::fprintf(settings_.out, "  [%zu] %s\n", buttons.size() + 1, caption.c_str());
        eng::SceneObject* button = ObjectAt(*view, buttonPath);
        // A missing button still takes a slot, which keeps the index equal to the printed number
        // minus one.
        buttons.push_back(button ? button->GetComponent<eng::Button>() : nullptr);
    }
    if (buttons.empty()) return;
    // Makes DrawProgress draw the bar again below the notice even if the percentage has not moved.
    lastDrawnPercent_ = -1;
    if (settings_.interactive || firstCaption != AssetbundleUpdater::kRetryButton) {
        const int chosen = ChooseButton(static_cast<int>(buttons.size()));
        std::fprintf(settings_.out, "  -> %d\n", chosen + 1);
        std::fflush(settings_.out);
        ++tipsAnswered_;
        if (eng::Button* button = buttons[static_cast<std::size_t>(chosen)]) button->Click();
        return;
    }
    if (retries_ >= settings_.retry.maxRetries) {
        // tipText holds at least the separator, so gaveUpOn_ is non-empty from here on and
        // AnswerOpenTip returns at once.
        gaveUpOn_ = tipText;
        std::fprintf(settings_.out, "  -> gave up after %d retries\n", retries_);
        std::fflush(settings_.out);
        eng::Engine::Get().App().Quit();
        return;
    }
    ++retries_;
    const double wait = RetryWait();
    std::fprintf(settings_.out, "  -> 1 in %g s (retry %d of %d)\n", wait, retries_, settings_.retry.maxRetries);
    std::fflush(settings_.out);
    pending_ = buttons.front();
    pressAt_ = eng::Engine::Get().GetClock().RealtimeSinceStartup() + static_cast<float>(wait);
    PressDueButton();
}

void MainJobMonitor::PressDueButton() {
    if (eng::Engine::Get().GetClock().RealtimeSinceStartup() < pressAt_) return;
    // pending_ is cleared before the click, so whatever the click sets off finds no button still
    // waiting.
    eng::Ref<eng::Button> button = pending_;
    pending_ = nullptr;
    ++tipsAnswered_;
    if (button) button->Click();
}

// Needs retries_ already incremented. With a first wait of 1 s and a cap of 5 s, retries 1 to 5
// wait 1, 2, 4, 5 and 5 s.
double MainJobMonitor::RetryWait() const {
    const double doubled = std::ldexp(settings_.retry.firstWaitSeconds, std::min(retries_ - 1, 30));
    return std::min(doubled, settings_.retry.maxWaitSeconds);
}

// Returns a zero-based index and blocks the frame loop while it reads. Of three buttons, "2" gives
// 1; an empty line, plain text, "9" or end of input gives 0.
int MainJobMonitor::ChooseButton(int buttons) const {
    if (!settings_.interactive) return 0;
    std::fprintf(settings_.out, "  choose 1-%d (Enter: 1): ", buttons);
    std::fflush(settings_.out);
    std::string line;
    if (!std::getline(std::cin, line)) return 0;
    const int chosen = std::atoi(line.c_str()) - 1;
    return chosen >= 0 && chosen < buttons ? chosen : 0;
}

}  // namespace thimbra::host
