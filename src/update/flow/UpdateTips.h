#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace thimbra {

// The tips the update flow shows through UINoticeTip, with their titles, texts and buttons. Each tip has one
// button without an action of its own: the questions asked from the flow's routines end once the player has
// pressed, and the flow decides what follows (ask again, quit, go on). The package download's tips answer the
// channel's callbacks, outside any routine, so what their button does is handed in by the flow.
class UpdateTips {
public:
    using Answer = std::function<void()>;

    // The caption of every tip whose button tries again.
    static constexpr const char* kRetryButton = "重试";

    // How much the update will download ("1.5M"); the player can only accept.
    static eng::Routine ConfirmDownloadSize(std::string sizeText);
    // The server's manifest or size table could not be had; the flow asks for it again after the press.
    static eng::Routine AskToRetryCheck();
    // Some bundles could not be downloaded; the flow closes the application after the press.
    static eng::Routine AskToRetryUpdate();
    // The package download would use mobile data.
    static eng::Routine ConfirmMeteredDownload();
    // The package is downloaded; `install` runs on the press.
    static void OfferInstall(Answer install);
    // The package download or its install failed; `retry` runs on the press.
    static void OfferPackageRetry(Answer retry);
    // Once the game runs the launch screens are done with the dialog.
    static void Close();

private:
    // Texts by value: a routine may run on after its caller's temporaries are gone.
    static eng::Routine ShowAndWait(const char* title, std::string message, const char* button);
};

}  // namespace thimbra
