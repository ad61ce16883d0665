/*
 * Looks up the Java bridge and its current activity afresh on each call, so no activity reference
 * is kept between calls.
 */
#include "src/platform/AndroidSDKHelper.h"

#include "engine/java/JavaBridge.h"

namespace thimbra {

void AndroidSDKHelper::FuncCall(std::string_view methodName, const eng::JavaArgs& param) {
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return;
    if (eng::JavaObjectPtr activity = bridge->CurrentActivity()) activity->Call(methodName, param);
}

}  // namespace thimbra
