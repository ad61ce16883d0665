/*
 * Records the main thread first, because starting notifications looks up a Java class under the
 * main-thread rule.
 */
#include "src/platform/SDK.h"

#include "engine/core/Engine.h"
#include "src/platform/PushNotification.h"
#include "src/platform/ThreadUtil.h"

namespace thimbra {

void SDK::Init() {
    ThreadUtil::InitMainThread();
    PushNotification::Init();
}

void SDK::QuitGame() { eng::Engine::Get().App().Quit(); }

}  // namespace thimbra
