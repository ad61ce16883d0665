#pragma once

namespace thimbra {

// Offers the launch helpers, ChannelManager, ActivityBridge, DeviceUtil, RewardedVideo, DataRangersSDK and
// PushNotification to every script environment made from now on.
// Call once at start-up, before the first environment.
void AddPlatformScriptBindings();

}  // namespace thimbra
