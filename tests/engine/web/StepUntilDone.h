#pragma once

#include "engine/web/WebClient.h"

#include <chrono>
#include <thread>

namespace eng::test {

// Steps the client the way the frame loop does until the request is done. The guard only keeps a broken
// build from hanging the suite; no test depends on how fast a request completes.
inline bool StepUntilDone(WebClient& client, const WebRequest& request,
                          std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto giveUp = std::chrono::steady_clock::now() + guard;
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.IsDone();
}

}  // namespace eng::test
