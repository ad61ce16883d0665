#pragma once

namespace thimbra {

// Offers the launch helpers, ChannelManager, ActivityBridge and DeviceUtil to every script environment made from now on.
// Call once at start-up, before the first environment.
void AddPlatformScriptBindings();

}  // namespace thimbra
