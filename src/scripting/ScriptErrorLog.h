#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace thimbra {

// Every script error the host logs passes here: it goes to Logger.LogError, and hosts that must react to
// script errors (the script runner fails its run) listen to onError. Main thread only.
class ScriptErrorLog {
public:
    static void Write(const std::string& text);
    static eng::Event<const std::string&>& OnError();
    static std::uint64_t Count();
};

}  // namespace thimbra
