/*
 * Counts each script error, logs it, then raises the event, so a listener reading Count finds the
 * current error already included.
 */
#include "src/scripting/ScriptErrorLog.h"

#include "src/base/Logger.h"

namespace thimbra {

namespace {
std::uint64_t errorCount = 0;
}

void ScriptErrorLog::Write(const std::string& text) {
    ++errorCount;
    Logger::LogError("{0}", text);
    OnError().Invoke(text);
}

eng::Event<const std::string&>& ScriptErrorLog::OnError() {
    static eng::Event<const std::string&> onError;
    return onError;
}

std::uint64_t ScriptErrorLog::Count() { return errorCount; }

}  // namespace thimbra
