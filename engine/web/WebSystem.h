#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/web/WebClient.h"

namespace eng {

class Engine;

// The engine's web client as a system: its transfers move on at the beginning of every frame, before any
// component or routine looks at them, so a request that finished is seen as done in the same frame.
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
