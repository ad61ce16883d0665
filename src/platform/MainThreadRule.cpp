#include "src/platform/MainThreadRule.h"

#include <string>

#include "src/base/Logger.h"
#include "src/platform/JavaThreadCheckException.h"
#include "src/platform/ThreadUtil.h"

namespace thimbra {

void RequireMainThreadFor(std::string_view kind, std::string_view className) {
    if (ThreadUtil::IsCurrentMainThread()) return;
    JavaThreadCheckException refusal(std::string(kind) + "(" + std::string(className) +
                                     ") can only be called from the main thread.");
    // By definition not the main thread, so the error goes through the logger's hand-over.
    Logger::LogErrorToMainThread("{0}", refusal.Text());
    throw refusal;
}

}  // namespace thimbra
