#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/web/WebClient.h"

namespace eng {

class Engine;

// The engine's web client as a system: transfers run on the client's thread between and during frames; at
// the beginning of every frame, before any component or routine looks at them, the requests whose transfers
// have finished become done, so a response that arrived during one frame is seen in the next.
class WebSystem final : public EngineSystem {
public:
    // The engine's web system, added on first use.
    static WebSystem& Of(Engine& engine);

    WebClient& Client() { return client_; }
    void OnFrameBegin() override { client_.Step(); }

private:
    WebClient client_;
};

}  // namespace eng
